#include "verbose_status_line.h"

#include <cstdio>

#include "console.h"

namespace binquelm::cli {

VerboseStatusLine::VerboseStatusLine() {
    // A text-to-binary conversion counts every line it reads: gather the lines instead of a
    // write each.
    static char buffer[64 * 1024];
    std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
}

VerboseStatusLine::~VerboseStatusLine() {
    console::FlushError();
}

void VerboseStatusLine::Report(const Progress& progress) {
    const std::string_view text = texts_.For(progress);
    if (shown_ && text == last_) return;
    last_.assign(text);
    shown_ = true;
    console::WriteError(text);
    console::WriteError("\n");
}

}  // namespace binquelm::cli
