#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "io/file_io.h"
#include "job/conversion_job.h"
#include "job/form_writer.h"
#include "kinds/input_kind.h"

namespace binquelm {

// The image a text was read into, or a binary file, is longer than the --size asked for; what()
// says so.
class ImageLongerThanSize : public ConversionError {
  public:
    using ConversionError::ConversionError;
};

// A binary input read a block at a time: a file opened for it, or one whose first bytes were
// read to recognise its kind and come first. Every read but the last fills the block.
class BinaryBlocks {
  public:
    explicit BinaryBlocks(NativeFile file) : file_(std::move(file)) {}
    explicit BinaryBlocks(StartedInput input)
        : head_(std::move(input.head)),
          ended_(input.ended),
          file_(std::move(input.file), head_.size()) {}

    FileIdentity Identity() const { return file_.Identity(); }
    std::optional<std::uint64_t> Size() const { return file_.Size(); }
    const BinaryInputFile& file() const { return file_; }

    // The next bytes, as many as fit; 0 at the end.
    std::size_t Read(std::span<std::uint8_t> block);
    void Close() { file_.Close(); }

  private:
    std::string head_;
    std::size_t head_used_ = 0;
    bool ended_ = false;
    BinaryInputFile file_;
};

// The failure of a stream that goes on past the largest input Quelm hex can address.
std::string TooLongStreamText(std::uint64_t largest);

// Writes a binary input in a form as it is read, a block at a time, with the progress of
// bin-to-quelm and bin-to-dump: those two directions, and to-* of a binary file. padded_size
// (--size) pads the output with 0xFF to that length, which the file must not pass. Quelm hex
// addresses 4 GiB - 1 bytes at the most: a longer file is refused before the output is created,
// a longer stream fails when it gets there, keeping what was converted.
void WriteBinaryInForm(const ConversionJob& job, OutputForm form, BinaryBlocks& input,
                       FormPlacement placement, std::optional<std::uint64_t> padded_size);

}  // namespace binquelm
