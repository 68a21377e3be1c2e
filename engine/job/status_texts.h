#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "job/status_line.h"

namespace binquelm {

inline constexpr std::string_view kPleaseWaitText = "Подождите...";
inline constexpr std::string_view kReadyText = "Готово!";

// "Выполнено P %": P = consumed * 100 / total, truncated. The text is rebuilt only when P
// changes, because converters ask for it after every 16-byte line.
class PercentText {
  public:
    explicit PercentText(std::uint64_t total) : total_(total) {}

    // consumed must never decrease between calls. A repeat is answered inline, as it is asked
    // for once a dump line (bench/NOTES.md).
    std::string_view For(std::uint64_t consumed) {
        if (consumed < next_change_) return {text_, length_};
        return Rebuild(consumed);
    }

  private:
    std::string_view Rebuild(std::uint64_t consumed);

    static constexpr std::string_view kPrefix = "Выполнено ";
    static constexpr std::string_view kSuffix = " %";

    std::uint64_t total_;
    std::uint64_t next_change_ = 0;  // smallest consumed whose per cent differs from the text's
    std::size_t length_ = 0;
    char text_[kPrefix.size() + 20 + kSuffix.size()] = {};
};

// "Обработано N строк" for N = 1, 2, 3, ... in turn, the digits incremented in place: cheap
// enough to show after every line read.
class LineCountText {
  public:
    LineCountText();

    // The text for one line more than the previous call (1 on the first call).
    std::string_view Next();
    // The text for lines, counting on from the previous call when it is the next count.
    std::string_view For(std::uint64_t lines);

  private:
    static constexpr std::string_view kPrefix = "Обработано ";
    static constexpr std::string_view kSuffix = " строк";

    std::uint64_t lines_ = 0;
    std::size_t digits_end_;  // one past the last digit in text_
    char text_[kPrefix.size() + 20 + kSuffix.size()] = {};
};

// The status texts of the windows and of --verbose, made from a conversion's progress: the one
// place where a value becomes "Подождите...", "Выполнено P %", "Обработано N строк" or "Готово!".
// One maker serves one conversion: its per cent and line counts only grow.
class StatusTexts {
  public:
    std::string_view For(const Progress& progress);

  private:
    std::optional<PercentText> percent_;
    std::uint64_t percent_total_ = 0;
    LineCountText lines_;
};

}  // namespace binquelm
