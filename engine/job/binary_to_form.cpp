#include "job/binary_to_form.h"

#include <algorithm>

#include "image/memory_image.h"

namespace binquelm {

namespace {

std::string LimitText(std::uint64_t largest) {
    return std::to_string(largest) + " bytes" +
           (largest == kLargestQuelmHexInput ? " (4 GiB - 1)" : "") +
           " can be converted to Quelm hex";
}

std::string TooLargeText(std::uint64_t size, std::uint64_t largest) {
    return "The input file holds " + std::to_string(size) + " bytes; at most " + LimitText(largest);
}

}  // namespace

std::string TooLongStreamText(std::uint64_t largest) {
    return "The input holds more than " + std::to_string(largest) + " bytes; at most " +
           LimitText(largest);
}

std::size_t BinaryBlocks::Read(std::span<std::uint8_t> block) {
    std::size_t used = std::min(block.size(), head_.size() - head_used_);
    std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(head_used_), used, block.begin());
    head_used_ += used;
    if (!ended_ && used < block.size() && !file_.AtEnd())
        used += file_.Read(block.data() + used, block.size() - used);
    return used;
}

void WriteBinaryInForm(const ConversionJob& job, OutputForm form, BinaryBlocks& input,
                       FormPlacement placement, std::optional<std::uint64_t> padded_size) {
    const std::optional<std::uint64_t> size = input.Size();
    const bool quelm_hex = form == OutputForm::kQuelmHex;
    const std::uint64_t largest = LargestQuelmHexInput();
    if (quelm_hex && size && *size > largest) throw ConversionError(TooLargeText(*size, largest));
    // Refused before the output is created, as a text input's image longer than --size is.
    if (size && padded_size && *size > *padded_size) {
        throw ImageLongerThanSize("the file holds " + std::to_string(*size) +
                                  " bytes, more than --size " + std::to_string(*padded_size) +
                                  "; nothing written");
    }
    std::optional<std::uint64_t> total = size;
    if (size && padded_size) total = std::max(*size, *padded_size);
    if (total && *total > 0) placement.highest_address = placement.base + *total - 1;

    FormWriter writer(form, job, input.Identity(), placement, total);
    writer.ShowBytesReadOf(input.file());
    // The image's first block is the buffer: nothing else is in memory while a file converts.
    const auto buffer = MemoryImage().first<kBlockSize>();
    std::uint64_t consumed = 0;
    std::uint64_t padding = 0;
    for (;;) {
        std::size_t read = input.Read(buffer);
        consumed += read;
        if (quelm_hex && consumed > largest) {
            writer.CloseUnfinished();
            throw ConversionError(TooLongStreamText(largest));
        }
        if (padded_size && consumed > *padded_size) {  // a stream, whose size was not known
            writer.CloseUnfinished();
            throw ImageLongerThanSize("the file holds more than --size " +
                                      std::to_string(*padded_size) + " bytes");
        }
        if (read == 0 && padded_size && padding < *padded_size - consumed) {
            read = static_cast<std::size_t>(
                std::min<std::uint64_t>(kBlockSize, *padded_size - consumed - padding));
            std::fill_n(buffer.begin(), read, std::uint8_t{0xFF});
            padding += read;
        }
        if (read == 0) break;
        writer.WriteBlock(buffer.first(read));
    }
    writer.Close();
    input.Close();
}

}  // namespace binquelm
