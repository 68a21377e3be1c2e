// Motorola S-records, strictly: S0 to S3 and S5 to S9 with their full meaning, every fault
// reported with its line.

#include <string>
#include <vector>

#include "base/hex_codec.h"
#include "base/hex_text.h"
#include "formats/load/image_loader.h"
#include "formats/load/readers.h"
#include "formats/load/record_file_end.h"
#include "formats/load/record_line.h"
#include "formats/srecord/layout.h"

namespace binquelm {

namespace {

using namespace srecord;

class SRecordReader {
  public:
    SRecordReader()
        : loader_(report_, RecordLineName),
          end_(loader_, "a", "termination record (S7, S8 or S9)") {}

    LoadReport Read(TextInputFile& input, std::uint64_t base,
                    std::span<std::uint8_t, kMemoryImageSize> image) {
        RecordLineReader lines(input, kMarkChars);
        end_.ReadLines(lines, [this](const RecordLine& line) { ReadRecord(line); });
        loader_.Finish(base, image);
        return std::move(report_);
    }

  private:
    void ReadRecord(const RecordLine& line) {
        if (line.start[0] != kMark && line.start[0] != kMark - 'A' + 'a') {
            if (auto fault = ByteOrderMarkFault(line, "S-record"))
                return loader_.AddFault(std::move(*fault));
            return loader_.Fault(line.number, FaultKind::kNoMark,
                                 "the line does not start with 'S'");
        }
        if (line.length < kMarkChars) {
            return loader_.Fault(line.number, FaultKind::kCutShort,
                                 "the record is cut short: it has no type");
        }
        const char type_char = line.start[1];
        const int type = type_char >= '0' && type_char <= '9' ? type_char - '0' : -1;
        if (type < 0 || kAddressBytes[type] == 0) {
            return loader_.Fault(line.number, FaultKind::kUnknownType,
                                 "the record type " + CharText(type_char) + " is unknown");
        }
        if (IsData(type)) ++data_records_;
        if (auto fault = DecodeCountedRecord(line, kMarkChars, 1, bytes_))
            return loader_.AddFault(std::move(*fault));
        const std::size_t count = bytes_[0];
        const auto right = static_cast<std::uint8_t>(0xFF - SumBeforeChecksum(bytes_));
        if (auto fault = ChecksumFault(line, bytes_, right))
            return loader_.AddFault(std::move(*fault));
        if (line.padded && !IsStart(type)) return end_.PaddingInside(line);
        const std::size_t address_bytes = kAddressBytes[type];
        const bool fixed = IsCount(type) || IsStart(type);
        if (count < address_bytes + 1 || (fixed && count != address_bytes + 1)) {
            return loader_.Fault(line.number, FaultKind::kWrongCount,
                                 "an S" + std::string(1, type_char) + " record has count " +
                                     (fixed ? "" : "at least ") +
                                     ByteText(static_cast<std::uint8_t>(address_bytes + 1)) +
                                     "; this one has " +
                                     ByteText(static_cast<std::uint8_t>(count)));
        }
        std::uint64_t address = 0;
        for (std::size_t i = 0; i < address_bytes; ++i)
            address = address << 8 | bytes_[1 + i];
        const std::span<const std::uint8_t> data(bytes_.data() + 1 + address_bytes,
                                                 count - address_bytes - 1);
        if (IsData(type)) {
            loader_.Store(address, data, line.number, line.number);
        } else if (type == 0) {
            std::string header;
            for (const std::uint8_t byte : data)
                header += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
            while (!header.empty() && data[header.size() - 1] == 0)
                header.pop_back();  // padding NULs
            report_.header = header;
        } else if (IsCount(type)) {
            if (address != data_records_) {
                loader_.Fault(line.number, FaultKind::kCountRecord,
                              "the count record says " + std::to_string(address) +
                                  " data records; " + std::to_string(data_records_) +
                                  " come before it");
            }
        } else {
            report_.start_address = address;
            report_.start_text = AddressText(address);
            end_.Ended(line);
        }
    }

    LoadReport report_;
    ImageLoader loader_;
    RecordFileEnd end_;
    std::span<const std::uint8_t> bytes_;
    std::uint64_t data_records_ = 0;  // S1 to S3 records read so far, faulty ones included
};

}  // namespace

LoadReport ReadSRecords(TextInputFile& input, std::uint64_t base,
                        std::span<std::uint8_t, kMemoryImageSize> image) {
    return SRecordReader().Read(input, base, image);
}

}  // namespace binquelm
