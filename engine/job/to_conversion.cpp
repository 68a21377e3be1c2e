// Any input to Quelm hex, a binary image or a hex dump, with the existing writers: the bytes of
// each form are those the existing directions write for the same image.

#include "job/to_conversion.h"

#include <algorithm>
#include <optional>
#include <span>

#include "check/read_watch.h"
#include "formats/hex_dump/writer.h"
#include "formats/load/outside_image.h"
#include "formats/quelm_hex/writer.h"
#include "image/image_bounds.h"
#include "image/memory_image.h"
#include "job/converters.h"
#include "job/input_read.h"
#include "job/status_texts.h"

namespace binquelm {

namespace {

// A binary input that was started: its head first, then the rest of the file, in whole blocks
// but the last, as bin-to-quelm and bin-to-dump read a file.
class StartedBinary {
  public:
    explicit StartedBinary(StartedInput input)
        : head_(std::move(input.head)),
          ended_(input.ended),
          file_(std::move(input.file), head_.size()) {}

    FileIdentity Identity() const { return file_.Identity(); }

    std::size_t Read(std::span<std::uint8_t> block) {
        std::size_t used = std::min(block.size(), head_.size() - head_used_);
        std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(head_used_), used, block.begin());
        head_used_ += used;
        if (!ended_ && used < block.size() && !file_.AtEnd())
            used += file_.Read(block.data() + used, block.size() - used);
        return used;
    }

    void Close() { file_.Close(); }

  private:
    std::string head_;
    std::size_t head_used_ = 0;
    bool ended_;
    BinaryInputFile file_;
};

// Hands the writer the image (or the binary input) a 64 KiB block at a time, the last one
// shorter; an empty block ends it.
template <typename NextBlock>
void WriteForm(const AnyInputJob& any, const FileIdentity& input, NextBlock&& next_block,
               std::optional<std::uint64_t> total = std::nullopt) {
    const ConversionJob& job = any.job;
    // Text of an image of known length shows its per cent a block at a time, as bin-to-quelm.
    std::uint64_t written = 0;
    const auto block_written = [&](std::size_t size) {
        written += size;
        if (total)
            job.status->Report({.done = written, .total = total, .repaint = Repaint::kWindow});
    };
    if (any.form == OutputForm::kBinary) {
        BinaryOutputFile output(CreateJobOutput(job, FileKind::kBinary, input));
        job.status->Report({.stage = ProgressStage::kReady});
        for (auto block = next_block(); !block.empty(); block = next_block())
            output.Write(block);
        output.Close();
        return;
    }
    TextOutputFile output(CreateJobOutput(job, FileKind::kText, input));
    if (any.form == OutputForm::kQuelmHex) {
        QuelmHexWriter writer(output, job.options);
        std::uint32_t index = 0;
        for (auto block = next_block(); !block.empty(); block = next_block()) {
            writer.WriteBlock(index++, block);
            block_written(block.size());
        }
        writer.WriteEndOfFile();
    } else {
        HexDumpWriter writer(output);
        std::uint64_t offset = 0;
        for (auto block = next_block(); !block.empty(); block = next_block()) {
            offset = writer.WriteBlock(offset, block);
            block_written(block.size());
        }
    }
    job.status->Report({.stage = ProgressStage::kReady});
    output.Close();
}

// Writes the first length bytes of MemoryImage().
void WriteImage(const AnyInputJob& any, const FileIdentity& input, std::size_t length) {
    const std::span<const std::uint8_t> image = MemoryImage().first(length);
    std::size_t at = 0;
    WriteForm(
        any, input,
        [&] {
            const std::size_t size = std::min(kBlockSize, length - at);
            at += size;
            return image.subspan(at - size, size);
        },
        length);
}

// The image's length: --size when given, which must hold what the input stores.
std::size_t ImageLength(const AnyInputJob& any, std::size_t natural, std::size_t extent) {
    if (!any.size) return natural;
    if (*any.size > kMemoryImageSize) {
        throw ImageLongerThanSize("--size " + std::to_string(*any.size) +
                                  " is more than the 2 MiB image (2097152 bytes)");
    }
    if (*any.size < extent) {
        throw ImageLongerThanSize(
            "the image reaches offset " + OffsetText(static_cast<std::int64_t>(extent - 1)) +
            ", beyond --size " + std::to_string(*any.size) + "; nothing written");
    }
    return static_cast<std::size_t>(*any.size);
}

// Reads any input but a binary file into the image, and writes the image in the job's form.
AnyInputOutcome ConvertRead(const AnyInputJob& any, StartedInput input) {
    const FileIdentity identity = input.file.Identity();
    const std::string path = input.file.path();
    ReadWatch unwatched;
    ReadWatch& watch = any.job.watch != nullptr ? *any.job.watch : unwatched;
    const ReadWatch::Output asked = watch.output;
    const InputRead read = ReadInput(std::move(input), {any.kind, any.kind_named, any.base}, watch);
    watch.output = asked;
    AnyInputOutcome outcome{read.kind, {}};
    std::size_t length = read.extent;
    if (read.load) {
        const ToolchainLoad& load = *read.load;
        if (load.HasErrors()) throw LoadRefused(load.faults);
        if (!load.outside_image_text.empty()) {
            const ByteRange span{load.ranges.front().first, load.ranges.back().last};
            throw LoadOutsideImage(load.outside_image_text, span, FittingBase(span));
        }
        for (const LoadFault& fault : load.faults)
            if (fault.warning) outcome.warnings.push_back(fault);
        length = load.output_length;
    } else {
        if (watch.refused) throw ConversionError(watch.refusal + "; nothing written");
        if (asked == ReadWatch::Output::kAfterCleanRead && !watch.findings.empty())
            throw TextNotClean(watch.findings.NamedSummary(path));
        // A dump's image ends where its lines do, as dump-to-bin writes it.
        if (read.kind == ContentKind::kQuelmHex) length = SmallestStandardSize(watch.extent);
    }
    WriteImage(any, identity, ImageLength(any, length, read.extent));
    return outcome;
}

}  // namespace

ConversionDirection DirectDirection(ContentKind kind, OutputForm form) {
    if (kind == ContentKind::kBinary && form == OutputForm::kQuelmHex)
        return direction::kBinToQuelmHex;
    if (kind == ContentKind::kBinary && form == OutputForm::kHexDump)
        return direction::kBinToStdHex;
    if (kind == ContentKind::kHexDump && form == OutputForm::kBinary)
        return direction::kStdHexToBin;
    if (kind == ContentKind::kQuelmHex && form == OutputForm::kBinary)
        return direction::kQuelmHexToBin;
    return direction::kNone;
}

LoadRefused::LoadRefused(std::vector<LoadFault> faults)
    : ConversionError(FirstFaultSummary(faults)), faults_(std::move(faults)) {}

AnyInputOutcome ConvertAnyInput(const AnyInputJob& any, StartedInput input) {
    SilentStatusLine silent;
    AnyInputJob job = any;
    if (job.job.status == nullptr) job.job.status = &silent;
    job.job.status->Report({.stage = ProgressStage::kWaiting, .repaint = Repaint::kWindow});

    // The readers close the input once read; a second handle keeps it open until the output is
    // created, so that Windows refuses an output that is the input, as for every direction.
    std::optional<NativeFile> held_open;
    if (!job.job.input_is_standard_input && input.file.Size())
        held_open.emplace(NativeFile::OpenInput(job.job.input_path));

    if (job.kind != ContentKind::kBinary) return ConvertRead(job, std::move(input));
    // The buffer bin-to-quelm and bin-to-dump read into.
    const auto buffer = MemoryImage().first<kBlockSize>();
    StartedBinary binary(std::move(input));
    const std::uint64_t largest = LargestQuelmHexInput();
    std::uint64_t consumed = 0;
    std::uint64_t padding = 0;  // 0xFF bytes --size adds after the file
    WriteForm(job, binary.Identity(), [&] {
        std::size_t read = binary.Read(buffer);
        consumed += read;
        // Quelm hex addresses 4 GiB at most: a longer stream fails, as in bin-to-quelm.
        if (job.form == OutputForm::kQuelmHex && consumed > largest)
            throw ConversionError(TooLongStreamText(largest));
        if (job.size && consumed > *job.size) {
            throw ImageLongerThanSize("the file holds more than --size " +
                                      std::to_string(*job.size) + " bytes");
        }
        if (read == 0 && job.size && padding < *job.size - consumed) {
            read = static_cast<std::size_t>(
                std::min<std::uint64_t>(kBlockSize, *job.size - consumed - padding));
            std::fill_n(buffer.begin(), read, std::uint8_t{0xFF});
            padding += read;
        }
        return std::span<const std::uint8_t>(buffer.first(read));
    });
    binary.Close();
    return {ContentKind::kBinary, {}};
}

}  // namespace binquelm
