#include "job/status_texts.h"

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
    // The sizes are any 64-bit counts (the dump writer takes inputs of any size, and a file may
    // hold up to 2^63 - 1 bytes), so consumed * 100 and (P + 1) * total are formed in 128 bits,
    // where no such count can overflow them. This runs only when the per cent changes.
    using Wide = unsigned __int128;
    std::uint64_t percent = 0;
    next_change_ = UINT64_MAX;
    if (total_ != 0) {
        percent = static_cast<std::uint64_t>(Wide{consumed} * 100 / total_);
        // The first count that shows P + 1; past 100 % it may lie beyond every 64-bit count.
        const Wide next_change = (Wide{percent + 1} * total_ + 99) / 100;
        if (next_change < UINT64_MAX) next_change_ = static_cast<std::uint64_t>(next_change);
    }
    length_ = Compose(text_, sizeof text_, kPrefix, percent, kSuffix);
    return {text_, length_};
}

std::string_view LineCountText::For(std::uint64_t lines) {
    if (lines == lines_ + 1) return Next();
    lines_ = lines;
    digits_end_ = Compose(text_, sizeof text_, kPrefix, lines, kSuffix) - kSuffix.size();
    return {text_, digits_end_ + kSuffix.size()};
}

LineCountText::LineCountText() : digits_end_(kPrefix.size() + 1) {
    Compose(text_, sizeof text_, kPrefix, 0, kSuffix);
}

std::string_view LineCountText::Next() {
    ++lines_;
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

std::string_view StatusTexts::For(const Progress& progress) {
    switch (progress.stage) {
        case ProgressStage::kWaiting:
            return kPleaseWaitText;
        case ProgressStage::kReady:
            return kReadyText;
        case ProgressStage::kCounting:
            break;
    }
    if (progress.unit == ProgressUnit::kLines) return lines_.For(progress.done);
    const std::uint64_t total = progress.total.value_or(0);
    if (!percent_ || total != percent_total_) {
        percent_.emplace(total);
        percent_total_ = total;
    }
    return percent_->For(progress.done);
}

}  // namespace binquelm
