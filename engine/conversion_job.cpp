#include "conversion_job.h"

#include "converters.h"
#include "file_io.h"

namespace binquelm {

namespace {

class SilentStatusLine final : public StatusLine {
  public:
    void Display(std::string_view, Repaint) override {}
};

}  // namespace

Converter ConverterFor(ConversionDirection direction) {
    switch (direction) {
        case direction::kBinToStdHex:
            return &BinToStdHex;
        case direction::kStdHexToBin:
            return &StdHexToBin;
        case direction::kBinToQuelmHex:
            return &BinToQuelmHex;
        case direction::kQuelmHexToBin:
            return &QuelmHexToBin;
        default:
            return nullptr;
    }
}

JobCheck CheckJob(const ConversionJob& job) {
    if (job.direction == direction::kNone) return JobCheck::kNoDirection;
    if (job.inputPath.empty()) return JobCheck::kNoInputPath;
    if (job.outputPath.empty()) return JobCheck::kNoOutputPath;
    if (!InputFileExists(job.inputPath)) return JobCheck::kNoInputFile;
    return JobCheck::kComplete;
}

void RunConversion(const ConversionJob& job) {
    if (CheckJob(job) != JobCheck::kComplete) return;
    const Converter convert = ConverterFor(job.direction);
    if (convert == nullptr) return;
    if (job.status != nullptr) {
        convert(job);
        return;
    }
    SilentStatusLine silent;
    ConversionJob reporting_nowhere = job;
    reporting_nowhere.status = &silent;
    convert(reporting_nowhere);
}

}  // namespace binquelm
