#pragma once

#include <string_view>

namespace binquelm {

// Takes a text line piece by piece, so that a line of any length costs its reader no more memory
// than the input's buffer.
class LineSink {
  public:
    virtual ~LineSink() = default;

    // Takes the next piece of the current line (never empty); returns whether it wants more of
    // the line.
    virtual bool Take(std::string_view piece) = 0;
};

}  // namespace binquelm
