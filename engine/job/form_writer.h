#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/hex_dump/writer.h"
#include "formats/quelm_hex/writer.h"
#include "formats/srecord/writer.h"
#include "image/address_image.h"
#include "io/file_io.h"
#include "job/conversion_job.h"
#include "kinds/input_kind.h"

namespace binquelm {

// Where the bytes a form writer is given lie, and what an S-record file says besides them.
struct FormPlacement {
    std::uint64_t base = 0;  // the address of offset 0: S-records carry addresses, not offsets
    std::optional<std::uint64_t> highest_address;  // none: not known (a stream)
    std::optional<std::uint64_t> start_address;    // S-records' end record
    std::string header;                            // S-records' S0 record
    SRecordLayout srecords;
};

// One output in one form, given the image a block at a time from offset 0: Quelm hex, a binary
// file, a hex dump or S-records. It is the one writer of every conversion that goes through an
// image (to-*, merge): the bytes of each form are those bin-to-quelm and bin-to-dump write, and
// its progress is theirs ("Выполнено P %" as the text is written, "Готово!").
class FormWriter {
  public:
    // Creates the output. total: the length of the image, for the per cent; none for a stream.
    FormWriter(OutputForm form, const ConversionJob& job, const FileIdentity& input,
               FormPlacement placement, std::optional<std::uint64_t> total);

    // The bytes read of the input being written as it is read, which the progress shows.
    void ShowBytesReadOf(const BinaryInputFile& input) { read_from_ = &input; }

    // The next block of the image, 64 KiB but the last, in order from offset 0.
    void WriteBlock(std::span<const std::uint8_t> block);
    // S-records alone: data at offset on, written as records of base + offset; every other form
    // takes the image whole, through WriteBlock.
    void WriteData(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Ends the text, says "Готово!" and closes the output.
    void Close();
    // Closes the output as it stands, without the text's end: what was converted before a
    // failure is kept.
    void CloseUnfinished();

    // Writes the image: all of it, or for S-records only the ranges (offsets) that hold data.
    static void WriteImage(OutputForm form, const ConversionJob& job, const FileIdentity& input,
                           const FormPlacement& placement, std::span<const std::uint8_t> image,
                           const std::vector<ByteRange>& ranges);

  private:
    std::uint64_t BytesRead() const { return read_from_ ? read_from_->Consumed() : 0; }
    void ReportDone(std::uint64_t done, Repaint repaint);
    void WriteDumpBlock(std::uint64_t start, std::span<const std::uint8_t> block);

    OutputForm form_;
    const ConversionJob& job_;
    FormPlacement placement_;
    std::optional<std::uint64_t> total_;
    std::uint64_t written_ = 0;
    std::uint32_t block_index_ = 0;
    const BinaryInputFile* read_from_ = nullptr;
    std::optional<BinaryOutputFile> binary_;
    std::optional<TextOutputFile> text_;
    std::optional<QuelmHexWriter> quelm_;
    std::optional<HexDumpWriter> dump_;
    std::optional<SRecordWriter> srecords_;
};

}  // namespace binquelm
