// Standard Intel HEX, strictly: every record of types 00 to 05 with its full meaning, every fault
// reported with its line.

#include <string>
#include <vector>

#include "formats/hex_codec.h"
#include "formats/intel_hex/layout.h"
#include "formats/load/address_text.h"
#include "formats/load/image_loader.h"
#include "formats/load/readers.h"
#include "formats/load/record_line.h"

namespace binquelm {

namespace {

using namespace intel_hex;

class IntelHexReader {
  public:
    IntelHexReader(std::uint64_t base, std::span<std::uint8_t, kMemoryImageSize> image)
        : loader_(base, image, report_, RecordLineName) {}

    LoadReport Read(TextInputFile& input) {
        RecordLineReader lines(input, 1);
        RecordLine line;
        while (lines.Next(line)) {
            if (ended_) {
                Warn(line.number, "after end",
                     "the lines after the end-of-file record are not read");
                break;
            }
            ReadRecord(line);
        }
        if (!ended_) Warn(0, "no end", "the file has no end-of-file record (type 01)");
        loader_.Finish();
        return std::move(report_);
    }

  private:
    void Fault(std::uint64_t line, const char* kind, std::string text) {
        loader_.AddFault({line, kind, std::move(text), false});
    }
    void Warn(std::uint64_t line, const char* kind, std::string text) {
        loader_.AddFault({line, kind, std::move(text), true});
    }

    void ReadRecord(const RecordLine& line) {
        if (line.start[0] != kMark)
            return Fault(line.number, "no colon", "the line does not start with ':'");
        if (auto fault = DecodeCountedRecord(line, 1, kFrameBytes, bytes_))
            return loader_.AddFault(std::move(*fault));
        const std::size_t count = bytes_[0];
        if (auto fault = ChecksumFault(line, bytes_, IntelHexChecksum(SumBeforeChecksum(bytes_))))
            return loader_.AddFault(std::move(*fault));
        const std::uint8_t type = bytes_[kTypeByte];
        if (type > kStartLinearAddress) {
            return Fault(line.number, "unknown type",
                         "the record type " + ByteText(type) + " is unknown");
        }
        if (type != kData && count != kFixedCounts[type]) {
            return Fault(line.number, "wrong count",
                         "a type " + ByteText(type) + " record has count " +
                             ByteText(kFixedCounts[type]) + "; this one has " +
                             ByteText(static_cast<std::uint8_t>(count)));
        }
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
                ended_ = true;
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
        Warn(line, "segment wrap",
             "the record runs past the end of its 64 KiB segment at " +
                 AddressText(base_ + kSegmentSize - 1) + " and wraps to its start at " +
                 AddressText(base_));
        const std::size_t before_end = kSegmentSize - offset;
        loader_.Store(base_ + offset, data.first(before_end), line, line);
        loader_.Store(base_, data.subspan(before_end), line, line);
    }

    LoadReport report_;
    ImageLoader loader_;
    std::span<const std::uint8_t> bytes_;
    std::uint64_t base_ = 0;
    bool segmented_ = true;  // before any 02 or 04 record, offsets are those of segment 0
    bool ended_ = false;
};

}  // namespace

LoadReport ReadIntelHex(TextInputFile& input, std::uint64_t base,
                        std::span<std::uint8_t, kMemoryImageSize> image) {
    return IntelHexReader(base, image).Read(input);
}

}  // namespace binquelm
