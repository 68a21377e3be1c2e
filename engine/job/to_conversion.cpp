// Any input to Quelm hex, a binary image, a hex dump or S-records, with the existing writers: the
// bytes of each form are those the existing directions write for the same image.

#include "job/to_conversion.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>

#include "findings/read_watch.h"
#include "formats/load/outside_image.h"
#include "image/image_bounds.h"
#include "image/memory_image.h"
#include "job/converters.h"
#include "job/form_writer.h"
#include "job/input_read.h"
#include "job/status_texts.h"

namespace binquelm {

namespace {

// The output's own name, which an S-record file carries in its header.
std::string FileName(const ConversionJob& job) {
    if (job.output_is_standard_output) return "";
    const std::string& path = job.output_path;
    return std::filesystem::path(std::u8string(path.begin(), path.end())).filename().string();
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
    // A binary output is written at once after the read, so the read is what takes the time:
    // its per cent is shown, as the other forms show the per cent written.
    StatusLine* read_progress = any.form == OutputForm::kBinary ? any.job.status : nullptr;
    const InputRead read =
        ReadInput(std::move(input), {any.kind, any.kind_named, any.base, read_progress}, watch);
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
    // The data's ranges as offsets, which S-records write, each at its address.
    std::vector<ByteRange> ranges;
    FormPlacement placement;
    placement.header = FileName(any.job);
    placement.srecords = any.srecords;
    if (read.load) {
        placement.base = any.base;
        placement.start_address = read.load->start_address;
        for (const ByteRange& range : read.load->ranges)
            ranges.push_back({range.first - any.base, range.last - any.base});
    } else {
        for (const AddressRange& range : watch.stored.Ranges())
            ranges.push_back(
                {static_cast<std::uint64_t>(range.first), static_cast<std::uint64_t>(range.last)});
    }
    if (!ranges.empty()) {
        placement.highest_address =
            std::max(placement.base + ranges.back().last, placement.start_address.value_or(0));
    }
    const std::size_t image_length = ImageLength(any, length, read.extent);
    FormWriter::WriteImage(any.form, any.job, identity, placement,
                           MemoryImage().first(image_length), ranges);
    return outcome;
}

}  // namespace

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
    FormPlacement placement;
    placement.header = FileName(job.job);
    placement.srecords = job.srecords;
    BinaryBlocks binary(std::move(input));
    WriteBinaryInForm(job.job, job.form, binary, std::move(placement), job.size);
    return {ContentKind::kBinary, {}};
}

}  // namespace binquelm
