#include "status_texts.h"

#include <charconv>
#include <cstring>

namespace binquelm {

namespace {

std::size_t Compose(char* out, std::size_t capacity, std::string_view prefix, std::uint64_t number,
                    std::string_view suffix) {
    std::memcpy(out, prefix.data(), prefix.size());
    char* end = std::to_chars(out + prefix.size(), out + capacity, number).ptr;
    std::memcpy(end, suffix.data(), suffix.size());
    return static_cast<std::size_t>(end - out) + suffix.size();
}

}  // namespace

std::string_view PercentText::Rebuild(std::uint64_t consumed) {
    // consumed and total stay below 2^33, so consumed * 100 cannot overflow 64 bits.
    const std::uint64_t percent = total_ == 0 ? 0 : consumed * 100 / total_;
    next_change_ = total_ == 0 ? UINT64_MAX : ((percent + 1) * total_ + 99) / 100;
    length_ = Compose(text_, sizeof text_, kPrefix, percent, kSuffix);
    return {text_, length_};
}

LineCountText::LineCountText() : digits_end_(kPrefix.size() + 1) {
    Compose(text_, sizeof text_, kPrefix, 0, kSuffix);
}

std::string_view LineCountText::Next() {
    const std::size_t digits_begin = kPrefix.size();
    std::size_t i = digits_end_;
    while (i > digits_begin && text_[i - 1] == '9')
        text_[--i] = '0';
    if (i > digits_begin) {
        ++text_[i - 1];
    } else {  // all nines: one digit more
        std::memmove(text_ + digits_begin + 1, text_ + digits_begin,
                     digits_end_ - digits_begin + kSuffix.size());
        text_[digits_begin] = '1';
        ++digits_end_;
    }
    return {text_, digits_end_ + kSuffix.size()};
}

}  // namespace binquelm
