#pragma once

#include <cstdint>
#include <string_view>

namespace binquelm {

inline constexpr std::string_view kPleaseWaitText = "Подождите...";
inline constexpr std::string_view kReadyText = "Готово!";

// "Выполнено P %": P = consumed * 100 / total, truncated. The text is rebuilt only when P
// changes, because converters ask for it after every 16-byte line.
class PercentText {
  public:
    explicit PercentText(std::uint64_t total) : total_(total) {}

    // consumed must never decrease between calls. A repeat is answered inline (callgrind: 4
    // instead of 9 instructions a dump line).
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

  private:
    static constexpr std::string_view kPrefix = "Обработано ";
    static constexpr std::string_view kSuffix = " строк";

    std::size_t digits_end_;  // one past the last digit in text_
    char text_[kPrefix.size() + 20 + kSuffix.size()] = {};
};

}  // namespace binquelm
