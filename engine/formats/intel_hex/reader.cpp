// Standard Intel HEX, strictly: every record of types 00 to 05 with its full meaning, every fault
// reported with its line.

#include <string>
#include <vector>

#include "base/hex_codec.h"
#include "base/hex_text.h"
#include "formats/intel_hex/layout.h"
#include "formats/load/image_loader.h"
#include "formats/load/readers.h"
#include "formats/load/record_file_end.h"
#include "formats/load/record_line.h"

namespace binquelm {

namespace {

using namespace intel_hex;

class IntelHexReader {
  public:
    IntelHexReader()
        : loader_(report_, RecordLineName), end_(loader_, "an", "end-of-file record (type 01)") {}

    LoadReport Read(TextInputFile& input, std::uint64_t base,
                    std::span<std::uint8_t, kMemoryImageSize> image) {
        RecordLineReader lines(input, 1);
        end_.ReadLines(lines, [this](const RecordLine& line) { ReadRecord(line); });
        loader_.Finish(base, image);
        return std::move(report_);
    }

  private:
    void ReadRecord(const RecordLine& line) {
        if (line.start[0] != kMark) {
            if (auto fault = ByteOrderMarkFault(line, "Intel HEX"))
                return loader_.AddFault(std::move(*fault));
            return loader_.Fault(line.number, FaultKind::kNoColon,
                                 "the line does not start with ':'");
        }
        if (auto fault = DecodeCountedRecord(line, 1, kFrameBytes, bytes_))
            return loader_.AddFault(std::move(*fault));
        const std::size_t count = bytes_[0];
        if (auto fault = ChecksumFault(line, bytes_, IntelHexChecksum(SumBeforeChecksum(bytes_))))
            return loader_.AddFault(std::move(*fault));
        const std::uint8_t type = bytes_[kTypeByte];
        if (line.padded && type != kEndOfFile) return end_.PaddingInside(line);
        if (type > kStartLinearAddress) {
            return loader_.Fault(line.number, FaultKind::kUnknownType,
                                 "the record type " + ByteText(type) + " is unknown");
        }
        if (type != kData && count != kFixedCounts[type]) {
            return loader_.Fault(line.number, FaultKind::kWrongCount,
                                 "a type " + ByteText(type) + " record has count " +
                                     ByteText(kFixedCounts[type]) + "; this one has " +
                                     ByteText(static_cast<std::uint8_t>(count)));
        }
        if (count > 16 || type == kExtendedSegmentAddress || type == kStartSegmentAddress ||
            type == kStartLinearAddress ||
            (type == kExtendedLinearAddress && bytes_[kDataByte] != 0))
            report_.standard_intel_hex = true;
        const std::uint32_t offset = bytes_[kOffsetByte] << 8 | bytes_[kOffsetByte + 1];
        const std::uint8_t* data = bytes_.data() + kDataByte;
        const auto word = [&](std::size_t at) {
            return static_cast<std::uint32_t>(data[at] << 8 | data[at + 1]);
        };
        switch (type) {
            case kData:
                StoreData(line.number, offset, std::span(data, count));
                break;
            case kEndOfFile:
                end_.Ended(line);
                break;
            case kExtendedSegmentAddress:
                base_ = std::uint64_t{word(0)} * 16;
                segmented_ = true;
                break;
            case kStartSegmentAddress: {
                const std::uint32_t cs = word(0), ip = word(2);
                report_.start_address = std::uint64_t{cs} * 16 + ip;
                const std::string both = ByteText(data[0]) + ByteText(data[1]) + ":" +
                                         ByteText(data[2]) + ByteText(data[3]);
                report_.start_text = "CS:IP " + both;
                break;
            }
            case kExtendedLinearAddress:
                base_ = std::uint64_t{word(0)} << 16;
                segmented_ = false;
                break;
            case kStartLinearAddress:
                report_.start_address = std::uint64_t{word(0)} << 16 | word(2);
                report_.start_text = AddressText(*report_.start_address);
                break;
        }
    }

    void StoreData(std::uint64_t line, std::uint32_t offset, std::span<const std::uint8_t> data) {
        if (!segmented_ || offset + data.size() <= kSegmentSize) {
            loader_.Store(base_ + offset, data, line, line);
            return;
        }
        // Under a segment base the offsets wrap within the 64 KiB segment.
        loader_.Warn(line, FaultKind::kSegmentWrap,
                     "the record runs past the end of its 64 KiB segment at " +
                         AddressText(base_ + kSegmentSize - 1) + " and wraps to its start at " +
                         AddressText(base_));
        const std::size_t before_end = kSegmentSize - offset;
        loader_.Store(base_ + offset, data.first(before_end), line, line);
        loader_.Store(base_, data.subspan(before_end), line, line);
    }

    LoadReport report_;
    ImageLoader loader_;
    RecordFileEnd end_;
    std::span<const std::uint8_t> bytes_;
    std::uint64_t base_ = 0;
    // Before any 02 or 04 record, offsets run on past 64 KiB, as objcopy and srec_cat read them.
    bool segmented_ = false;
    std::uint64_t ended_at_ = 0;      // the line of the end-of-file record
    bool after_end_ = false;          // a record followed it
    std::uint64_t padding_line_ = 0;  // the first line of padding after it
};

}  // namespace

LoadReport ReadIntelHex(TextInputFile& input, std::uint64_t base,
                        std::span<std::uint8_t, kMemoryImageSize> image) {
    return IntelHexReader().Read(input, base, image);
}

}  // namespace binquelm
