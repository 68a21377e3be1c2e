// The Win32 backend's question box, error box and open dialog as a person meets them, under
// Wine's null graphics driver: read from another thread of the test once they are up and waiting,
// and answered with a click, a key or the close button.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "elf_test_file.h"
#include "forms_test.h"
#include "job/conversion_job.h"
#include "test_support.h"
#include "vcl/application.h"
#include "vcl/win32/native.h"

namespace binquelm {
namespace {

using vcl::TAnswer;
using vcl::TQuestionButtons;
using vcl::win32::HandleOf;

constexpr int kMessageBoxTextId = 0xFFFF;
constexpr const wchar_t* kTwoParagraphs =
    L"in.elf is an ELF file, not binary.\n\nConvert what it loads into memory?";

// What a person reads off a message box.
struct BoxSeen {
    std::wstring title;
    std::wstring text;
    HICON icon = nullptr;
    bool yes = false, no = false, cancel = false, ok = false;  // the buttons it has
    int default_button = 0;  // the control id of the button drawn as the default
    int focused = 0;         // the control id of the button with the keyboard focus
    HWND owner = nullptr;
    bool close_enabled = false;  // the title bar's close button, by the system menu's item
};

// While it lives, waits on a thread of its own for a message box with the button wanted, reads it
// once it is up and waiting, then answers it with act; and so on for as many boxes as asked, one
// after the other.
class BoxReader {
  public:
    BoxReader(int wanted_button, std::function<void(HWND box)> act, std::size_t boxes = 1)
        : thread_([this, wanted_button, boxes, act = std::move(act)] {
              for (int attempt = 0; attempt < 500 && all_.size() < boxes; ++attempt) {
                  HWND box = FindBox(wanted_button);
                  if (box == nullptr) {
                      std::this_thread::sleep_for(std::chrono::milliseconds(20));
                      continue;
                  }
                  all_.push_back(Read(box));
                  if (!seen_) seen_ = all_.back();
                  act(box);
                  // The next box is another one: this one is gone first.
                  for (int wait = 0; wait < 500 && ::IsWindow(box); ++wait)
                      std::this_thread::sleep_for(std::chrono::milliseconds(10));
                  attempt = 0;
              }
          }) {}
    ~BoxReader() {
        if (thread_.joinable()) thread_.join();
    }

    // What was seen, once the box was answered; nullopt when none appeared.
    const std::optional<BoxSeen>& Seen() {
        if (thread_.joinable()) thread_.join();
        return seen_;
    }
    // Every box seen, in turn.
    const std::vector<BoxSeen>& All() {
        if (thread_.joinable()) thread_.join();
        return all_;
    }

  private:
    static HWND FindBox(int wanted_button) {
        HWND found = nullptr;
        for (HWND box = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box != nullptr;
             box = ::FindWindowExW(nullptr, box, L"#32770", nullptr)) {
            if (::IsWindowVisible(box) && ::GetDlgItem(box, wanted_button) != nullptr) found = box;
        }
        return found;
    }

    static BoxSeen Read(HWND box) {
        BoxSeen seen;
        wchar_t buffer[1024] = {};
        ::GetWindowTextW(box, buffer, 1024);
        seen.title = buffer;
        ::GetDlgItemTextW(box, kMessageBoxTextId, buffer, 1024);
        seen.text = buffer;
        for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            wchar_t window_class[16] = {};
            ::GetClassNameW(child, window_class, 16);
            const LONG style = ::GetWindowLongW(child, GWL_STYLE);
            if (_wcsicmp(window_class, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON)
                seen.icon = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
        }
        seen.yes = ::GetDlgItem(box, IDYES) != nullptr;
        seen.no = ::GetDlgItem(box, IDNO) != nullptr;
        seen.cancel = ::GetDlgItem(box, IDCANCEL) != nullptr;
        seen.ok = ::GetDlgItem(box, IDOK) != nullptr;
        for (const int id : {IDYES, IDNO, IDCANCEL, IDOK}) {
            HWND button = ::GetDlgItem(box, id);
            if (button != nullptr &&
                (::GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                seen.default_button = id;
        }
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        if (::GetGUIThreadInfo(::GetWindowThreadProcessId(box, nullptr), &thread) &&
            thread.hwndFocus != nullptr)
            seen.focused = ::GetDlgCtrlID(thread.hwndFocus);
        seen.owner = ::GetWindow(box, GW_OWNER);
        const UINT close = ::GetMenuState(::GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND);
        seen.close_enabled = close != static_cast<UINT>(-1) && !(close & (MF_GRAYED | MF_DISABLED));
        return seen;
    }

    std::optional<BoxSeen> seen_;
    std::vector<BoxSeen> all_;
    std::thread thread_;
};

// A user's answers, from the reader's thread.
std::function<void(HWND)> Click(int button) {
    return [button](HWND box) { ::PostMessageW(::GetDlgItem(box, button), BM_CLICK, 0, 0); };
}
std::function<void(HWND)> Press(WPARAM key) {
    return [key](HWND box) {
        // To the window with the keyboard focus, as the keyboard sends it.
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(box, nullptr), &thread);
        HWND focus = thread.hwndFocus != nullptr ? thread.hwndFocus : box;
        ::PostMessageW(focus, WM_KEYDOWN, key, 0);
        ::PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
    };
}
void CloseBox(HWND box) {
    ::PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
}

using Win32QuestionBox = testing::FormsTest;

TEST_F(Win32QuestionBox, AnswersAsTheUserChoosesWithYesTheDefaultAndTheQuestionIcon) {
    vcl::Application->SetQuestionBoxRunner(nullptr);
    ShowMainWindow();
    using enum TQuestionButtons;
    struct Case {
        const char* action;
        TQuestionButtons buttons;
        std::function<void(HWND)> act;
        int result;  // the system's
        TAnswer answer;
    };
    const Case cases[] = {
        {"Yes", kYesNoCancel, Click(IDYES), IDYES, TAnswer::kYes},
        {"No", kYesNoCancel, Click(IDNO), IDNO, TAnswer::kNo},
        {"Cancel", kYesNoCancel, Click(IDCANCEL), IDCANCEL, TAnswer::kCancel},
        {"Return", kYesNoCancel, Press(VK_RETURN), IDYES, TAnswer::kYes},
        {"Escape", kYesNoCancel, Press(VK_ESCAPE), IDCANCEL, TAnswer::kCancel},
        {"close", kYesNoCancel, CloseBox, IDCANCEL, TAnswer::kCancel},
        {"Yes", kYesNo, Click(IDYES), IDYES, TAnswer::kYes},
        {"No", kYesNo, Click(IDNO), IDNO, TAnswer::kNo},
        {"Return", kYesNo, Press(VK_RETURN), IDYES, TAnswer::kYes},
        {"Escape", kYesNo, Press(VK_ESCAPE), IDNO, TAnswer::kNo},
        {"close", kYesNo, CloseBox, IDNO, TAnswer::kNo},
    };
    const std::string text = vcl::win32::Utf8(kTwoParagraphs);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + (c.buttons == kYesNo ? " (Yes/No)" : ""));
        // The system's result, and then the layer's answer, each from a box of its own.
        int result = 0;
        BoxReader raw_reader(IDYES, c.act);
        result = vcl::win32::RunQuestionMessageBox({"ui_tests", text, c.buttons});
        ASSERT_TRUE(raw_reader.Seen()) << "no question box appeared";
        EXPECT_EQ(result, c.result);

        BoxReader reader(IDYES, c.act);
        const TAnswer answer = vcl::Application->Ask(text, c.buttons);
        const std::optional<BoxSeen>& seen = reader.Seen();
        ASSERT_TRUE(seen) << "no question box appeared";
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen->title, L"ui_tests");
        EXPECT_EQ(seen->text, kTwoParagraphs);
        EXPECT_EQ(seen->icon, ::LoadIconW(nullptr, IDI_QUESTION));
        EXPECT_TRUE(seen->yes && seen->no && !seen->ok);
        EXPECT_EQ(seen->cancel, c.buttons == kYesNoCancel);
        EXPECT_EQ(seen->default_button, IDYES);
        EXPECT_EQ(seen->focused, IDYES);  // so that Return answers Yes
        EXPECT_EQ(seen->owner, HandleOf(*Form1));
        EXPECT_TRUE(seen->close_enabled);
    }
    EXPECT_TRUE(question_boxes.empty());
}

TEST_F(Win32QuestionBox, AnErrorBoxRightAfterItShowsADetailOnASecondLineOverTheWindow) {
    vcl::Application->SetQuestionBoxRunner(nullptr);
    vcl::Application->SetErrorBoxRunner(nullptr);
    ShowMainWindow();
    BoxReader question(IDYES, Click(IDYES));
    BoxReader error(IDOK, Click(IDOK));
    EXPECT_EQ(vcl::Application->Ask("Write it?"), TAnswer::kYes);
    vcl::Application->RunHandler(
        [] { throw vcl::EFailureWithDetail("Stopped!", "Made up: for the test."); });
    ASSERT_TRUE(question.Seen()) << "no question box appeared";
    ASSERT_TRUE(error.Seen()) << "no error box appeared";
    EXPECT_EQ(error.Seen()->text, L"Stopped!\nMade up: for the test.");
    EXPECT_EQ(error.Seen()->icon, ::LoadIconW(nullptr, IDI_HAND));
    EXPECT_EQ(question.Seen()->owner, HandleOf(*Form1));
    EXPECT_EQ(error.Seen()->owner, HandleOf(*Form1));
    EXPECT_TRUE(error_boxes.empty());
}

TEST_F(Win32QuestionBox, TheWindowAsksAboutAnElfInQuestionBoxesOverItAndReturnAnswersYes) {
    testing::TempDir dir;
    const testing::Bytes code = testing::Counting(0x200, 3);
    testing::ElfTestFile elf(false, false);
    elf.Put(0x100, code);
    elf.AddSegment(0x100, code.size(), 0x08000000, 0x08000000);
    elf.AddSection(".text", 0x08000000, 0x100, code.size());
    testing::WriteFile(dir / "app.elf", elf.Build());
    testing::Bytes image(0x80000, 0xFF);
    std::copy(code.begin(), code.end(), image.begin());
    testing::WriteFile(dir / "image.bin", image);
    testing::RecordingStatusLine status;
    RunConversion(
        testing::MakeJob(direction::kBinToQuelmHex, dir / "image.bin", dir / "image.hex", status));

    vcl::Application->SetQuestionBoxRunner(nullptr);
    ShowMainWindow();
    Form1->RadioGroup1->SetItemIndex(direction::kBinToQuelmHex);
    Form1->Edit1->SetText(dir / "app.elf");
    Form1->Edit2->SetText(dir / "out.hex");
    BoxReader reader(IDYES, Press(VK_RETURN), 2);
    testing::ClickButton(*Form1->Button3);
    const std::vector<BoxSeen>& seen = reader.All();
    ASSERT_EQ(seen.size(), 2u);
    const std::wstring elf_name = vcl::win32::Wide(dir / "app.elf");
    EXPECT_EQ(seen[0].text.rfind(elf_name + L" is an ELF file, not a binary image.\n\n", 0), 0u)
        << vcl::win32::Utf8(seen[0].text);
    EXPECT_TRUE(seen[0].cancel);
    EXPECT_EQ(seen[1].text.rfind(elf_name + L" lies at 0x08000000 to 0x080001FF. Take 0x08000000 "
                                            L"as the start of the image?",
                                 0),
              0u)
        << vcl::win32::Utf8(seen[1].text);
    EXPECT_FALSE(seen[1].cancel);  // Yes or No
    for (const BoxSeen& box : seen) {
        EXPECT_EQ(box.title, L"ui_tests");
        EXPECT_EQ(box.icon, ::LoadIconW(nullptr, IDI_QUESTION));
        EXPECT_EQ(box.default_button, IDYES);
        EXPECT_EQ(box.owner, HandleOf(*Form1));
    }
    EXPECT_EQ(testing::ReadText(dir / "out.hex"), testing::ReadText(dir / "image.hex"));
    EXPECT_EQ(Form1->Label3->Caption(), "Готово!");
    EXPECT_TRUE(question_boxes.empty());
}

TEST(Win32FileDialogs, GetSeveralPatternsOfAPairSeparatedBySemicolons) {
    const auto setup =
        vcl::win32::SetupOf({vcl::TFileDialogKind::kOpen,
                             "Firmware (*.hex *.s19)|*.hex;*.s19|All files (*.*)|*.*", ""});
    constexpr wchar_t kFilter[] = L"Firmware (*.hex *.s19)\0*.hex;*.s19\0All files (*.*)\0*.*\0";
    EXPECT_EQ(setup.filter, std::wstring(kFilter, std::size(kFilter)));  // with the closing NUL
}

// The names an open dialog lists in its folder, sorted.
std::vector<std::wstring> FilesListed(HWND dialog) {
    HWND list = nullptr;
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM found) {
            wchar_t window_class[32] = {};
            ::GetClassNameW(child, window_class, 32);
            if (_wcsicmp(window_class, L"SysListView32") != 0) return TRUE;
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&list));
    std::vector<std::wstring> names;
    if (list == nullptr) return {L"no list of files"};
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int item = 0; item < count; ++item) {
        wchar_t name[MAX_PATH] = {};
        LVITEMW text{};
        text.pszText = name;
        text.cchTextMax = MAX_PATH;
        ::SendMessageW(list, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&text));
        names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

using Win32OpenDialog = testing::FormsTest;

TEST_F(Win32OpenDialog, ListsTheFilesEachPairOfTheInputFilterMatches) {
    testing::TempDir dir;
    for (const char* name : {"app.hex", "BOOT.HEX", "app.s19", "app.srec", "app.elf", "app.out",
                             "app.bin", "dump.txt", "image.dump", "image", "notes.md"}) {
        testing::WriteFile(dir / name, "x");
    }
    testing::ClickItem(*Form1->RadioGroup1, 0);
    const auto setup =
        vcl::win32::SetupOf({vcl::TFileDialogKind::kOpen, Form1->OpenDialog1->Filter(), ""});
    const std::vector<std::vector<std::wstring>> expected = {
        {L"BOOT.HEX", L"app.bin", L"app.elf", L"app.hex", L"app.out", L"app.s19", L"app.srec"},
        {L"dump.txt", L"image.dump"},
        {L"BOOT.HEX", L"app.bin", L"app.elf", L"app.hex", L"app.out", L"app.s19", L"app.srec",
         L"dump.txt", L"image", L"image.dump", L"notes.md"},
    };
    std::vector<std::vector<std::wstring>> listed;
    const DWORD test_thread = ::GetCurrentThreadId();
    std::thread reader([&] {
        for (int attempt = 0; attempt < 500; ++attempt) {
            HWND dialog = nullptr;
            ::EnumThreadWindows(
                test_thread,
                [](HWND window, LPARAM found) {
                    if (!::IsWindowVisible(window) || ::GetDlgItem(window, cmb1) == nullptr)
                        return TRUE;
                    *reinterpret_cast<HWND*>(found) = window;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&dialog));
            if (dialog != nullptr) {
                HWND types = ::GetDlgItem(dialog, cmb1);
                for (std::size_t pair = 0; pair < expected.size(); ++pair) {
                    // Chosen as the user chooses it in the list of file types.
                    ::SendMessageW(types, CB_SETCURSEL, pair, 0);
                    for (const WORD notification : {CBN_SELCHANGE, CBN_SELENDOK}) {
                        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, notification),
                                       reinterpret_cast<LPARAM>(types));
                    }
                    listed.push_back(FilesListed(dialog));
                }
                ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::wstring name(MAX_PATH, L'\0');
    const std::wstring folder = vcl::win32::Wide(testing::PathText(dir.path()));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = setup.filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = folder.c_str();
    dialog.Flags = setup.flags;
    EXPECT_FALSE(::GetOpenFileNameW(&dialog));  // cancelled
    reader.join();
    ASSERT_EQ(listed.size(), expected.size()) << "no open dialog appeared";
    for (std::size_t pair = 0; pair < expected.size(); ++pair)
        EXPECT_EQ(listed[pair], expected[pair]) << "pair " << pair;
}

}  // namespace
}  // namespace binquelm
