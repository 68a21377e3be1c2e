/*
 * Watches Qt's messages through a static handler that reaches the live object by a file-level
 * pointer. The first message that names an unopenable display starts the holding: it and later
 * ones are stored instead of printed. A fatal message then ends in the callback with one composed
 * reason, while destruction restores the earlier handler and replays what was held.
 */
#include "start_messages.h"

namespace vcl::qt {

namespace {

// Qt's message handler is a plain function without a user argument, so Handle finds its object
// here.
StartMessages* active = nullptr;

// What Qt's platforms say when their display cannot be opened.
constexpr const char* kXcbFailure = "could not connect to display";
constexpr const char* kWaylandFailure = "Failed to create wl_display";
constexpr const char* kDefaultWaylandDisplay = "wayland-0";

}  // namespace

StartMessages::StartMessages(UnreachableDesktopHandler unreachable)
    : unreachable_(unreachable), previous_(qInstallMessageHandler(Handle)) {
    // Set last, when the mutex and the lists are constructed, so Handle cannot touch them before.
    active = this;
}

StartMessages::~StartMessages() {
    qInstallMessageHandler(previous_);
    active = nullptr;
    PassOnHeld();
}

void StartMessages::PassOnHeld() {
    for (const Held& held : held_) {
        const QMessageLogContext context(held.file.constData(), held.line,
                                         held.function.constData(), held.category.constData());
        previous_(held.type, context, held.text);
    }
    held_.clear();
}

std::string StartMessages::UnopenedDisplay(const QString& message) {
    if (message.startsWith(kXcbFailure)) {
        // From "could not connect to display :99" this leaves ":99"; with nothing after the
        // prefix, DISPLAY was not set.
        const QString name = message.mid(static_cast<qsizetype>(qstrlen(kXcbFailure))).trimmed();
        if (name.isEmpty()) return "an X display (DISPLAY is not set)";
        return "the X display " + name.toStdString();
    }
    if (message.startsWith(kWaylandFailure)) {
        // The Wayland message does not carry the name, so it is taken from the environment.
        const QString name = qEnvironmentVariable("WAYLAND_DISPLAY", kDefaultWaylandDisplay);
        return "the Wayland display " + name.toStdString();
    }
    return {};
}

std::string StartMessages::Reason(const std::vector<std::string>& displays) {
    std::string named;
    // Two entries read "cannot open the X display :99 nor the Wayland display wayland-0: ...".
    for (const std::string& display : displays)
        named += (named.empty() ? "" : " nor ") + display;
    return "cannot open " + named +
           ": no desktop session answers there, or it does not let this user in. The command "
           "line does the same conversions: binquelm-cli --help";
}

void StartMessages::Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    StartMessages* self = active;
    if (self == nullptr) return;
    std::unique_lock lock(self->mutex_);
    const std::string display = UnopenedDisplay(text);
    if (!display.empty()) self->displays_.push_back(display);
    if (type == QtFatalMsg) {
        if (!self->displays_.empty() && self->unreachable_ != nullptr) {
            const std::string reason = Reason(self->displays_);
            // The mutex is not recursive: a Qt message raised inside the callback would block on
            // it if it were still locked.
            lock.unlock();
            self->unreachable_(reason);  // does not return
        }
        self->PassOnHeld();  // Qt goes on to abort
    } else if (!self->displays_.empty()) {
        // The strings are copied, as the context's pointers need not outlive this call.
        self->held_.push_back(
            {type, context.category, context.file, context.function, context.line, text});
        return;
    }
    self->previous_(type, context, text);
}

}  // namespace vcl::qt
