#include "job/text_to_image.h"

#include "job/converters.h"

namespace binquelm {

TextToImageFiles::TextToImageFiles(const ConversionJob& job, const ReadWatch& watch)
    : job_(job), watch_(watch), input_(OpenJobTextInput(job)) {
    if (watch_.output == ReadWatch::Output::kWrite)
        output_.emplace(CreateJobOutput(job_, FileKind::kBinary, input_.Identity()));
}

bool TextToImageFiles::CreateAfterRead() {
    if (watch_.output == ReadWatch::Output::kNone) return false;
    if (!output_) {
        if (!watch_.findings.empty())
            throw TextNotClean(watch_.findings.NamedSummary(input_.path()));
        output_.emplace(CreateJobOutput(job_, FileKind::kBinary, input_.Identity()));
    }
    return true;
}

void TextToImageFiles::Write(std::span<const std::uint8_t> bytes) {
    input_.Close();
    output_->Write(bytes);
    output_->Close();
}

}  // namespace binquelm
