// The merged image written in its form: the image of --base for Quelm hex, a binary file and a
// hex dump, from its offset 0 to its last byte; its data at their addresses for S-records.

#include <filesystem>

#include "image/memory_image.h"
#include "job/form_writer.h"
#include "job/merge.h"

namespace binquelm {

namespace {

// The output's own name, which an S-record file carries in its header.
std::string FileName(const std::string& path) {
    if (path == "-") return "";
    return std::filesystem::path(std::u8string(path.begin(), path.end())).filename().string();
}

}  // namespace

void WriteMerged(const MergePlan& plan, const MergeResult& result, StatusLine& status) {
    status.Report({.stage = ProgressStage::kWaiting, .repaint = Repaint::kWindow});
    // Every input is held open while the output is created, so that an output naming one of
    // them is refused as in every conversion, on every platform.
    std::vector<NativeFile> inputs;
    for (const MergeInput& input : plan.inputs)
        inputs.push_back(NativeFile::OpenInput(input.path));

    ConversionJob job;
    job.output_path = plan.output;
    job.output_is_standard_output = plan.output == "-";
    job.options = plan.options;
    job.status = &status;

    const auto span = result.image.Span();
    const std::size_t length =
        span ? static_cast<std::size_t>(span->last - plan.base + 1) : std::size_t{0};
    std::vector<std::uint8_t> image(length);
    result.image.CopyWindow(plan.base, image);
    std::vector<ByteRange> offsets;
    for (const ByteRange& range : result.image.Ranges())
        offsets.push_back({range.first - plan.base, range.last - plan.base});

    FormPlacement placement;
    placement.base = plan.base;
    if (span) placement.highest_address = std::max(span->last, result.start_address.value_or(0));
    placement.start_address = result.start_address;
    placement.header = FileName(plan.output);
    placement.srecords = plan.srecords;
    FormWriter::WriteImage(plan.form, job, inputs.front().Identity(), placement, image, offsets);
}

}  // namespace binquelm
