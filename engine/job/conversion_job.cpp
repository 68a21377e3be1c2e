#include "job/conversion_job.h"

#include "io/file_io.h"
#include "io/io_error.h"
#include "job/converters.h"

namespace binquelm {

namespace {

std::uint64_t largest_quelm_hex_input = kLargestQuelmHexInput;

}  // namespace

std::uint64_t LargestQuelmHexInput() {
    return largest_quelm_hex_input;
}

void SetLargestQuelmHexInput(std::uint64_t bytes) {
    largest_quelm_hex_input = bytes;
}

NativeFile OpenJobInput(const ConversionJob& job) {
    NativeFile input = job.input_is_standard_input ? NativeFile::StandardInput()
                                                   : NativeFile::OpenInput(job.input_path);
    if (!input.Size()) input.CountReadsIn(job.input_bytes_read);
    return input;
}

TextInputFile OpenJobTextInput(const ConversionJob& job) {
    if (job.started_input != nullptr) return TextInputFile(std::move(*job.started_input));
    return TextInputFile(OpenJobInput(job));
}

NativeFile CreateJobOutput(const ConversionJob& job, FileKind kind, const FileIdentity& input) {
    return job.output_is_standard_output ? NativeFile::StandardOutput(input)
                                         : NativeFile::CreateOutput(job.output_path, kind, input);
}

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
    if (job.input_path.empty() && !job.input_is_standard_input) return JobCheck::kNoInputPath;
    if (job.output_path.empty() && !job.output_is_standard_output) return JobCheck::kNoOutputPath;
    if (!job.input_is_standard_input && !InputFileExists(job.input_path)) {
        return JobCheck::kNoInputFile;
    }
    return JobCheck::kComplete;
}

void RefuseNamedPipes(const ConversionJob& job) {
    if (job.may_wait_for_named_pipes) return;
    for (const auto& [path, standard] :
         {std::pair{&job.input_path, job.input_is_standard_input},
          std::pair{&job.output_path, job.output_is_standard_output}}) {
        if (!standard && IsNamedPipe(*path)) {
            throw ConversionError(*path +
                                  " is a named pipe (FIFO): opening it would wait for the program "
                                  "at its other end; binquelm-cli converts from and to pipes");
        }
    }
}

void RunConversion(const ConversionJob& job) {
    if (CheckJob(job) != JobCheck::kComplete) return;
    const Converter convert = ConverterFor(job.direction);
    if (convert == nullptr) return;
    RefuseNamedPipes(job);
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
