#include "failure_messages.h"

#include <filesystem>

#include "io/native_file.h"

namespace binquelm::cli {

namespace {

constexpr const char* kProgram = "binquelm-cli: ";

const char* Verb(IoOperation operation) {
    switch (operation) {
        case IoOperation::kOpen:
            return "open";
        case IoOperation::kCreate:
            return "create";
        case IoOperation::kRead:
            return "read";
        case IoOperation::kWrite:
            return "write";
        default:
            return "use";
    }
}

bool IsDirectory(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::u8string(path.begin(), path.end()), error);
}

}  // namespace

std::string InputName(const ConversionJob& job) {
    return job.input_is_standard_input ? "standard input" : job.input_path;
}

std::string OutputName(const ConversionJob& job) {
    return job.output_is_standard_output ? "standard output" : job.output_path;
}

std::string FailureMessage(const ConversionError& failure, const ConversionJob& job) {
    const std::string text = ErrorBoxText(failure.what());
    const auto* io = dynamic_cast<const IoError*>(&failure);
    if (io == nullptr) return kProgram + InputName(job) + ": " + text;

    std::string file = io->path();
    if (file.empty()) {
        const bool output_side =
            io->operation() == IoOperation::kCreate || io->operation() == IoOperation::kWrite;
        file = output_side ? OutputName(job) : InputName(job);
    }
    std::string message =
        kProgram + std::string("cannot ") + Verb(io->operation()) + " " + file + ": " + text;
    const char* reason = IoErrorReason(io->code());
    if (io->operation() == IoOperation::kCreate && !job.output_is_standard_output &&
        IsDirectory(file))
        reason = "it is a directory";
    if (reason != nullptr) message += std::string(" (") + reason + ")";
    return message;
}

std::string IncompleteJobMessage(JobCheck check, const ConversionJob& job) {
    switch (check) {
        case JobCheck::kNoInputPath:
            return kProgram + std::string("the input path is empty");
        case JobCheck::kNoOutputPath:
            return kProgram + std::string("the output path is empty");
        case JobCheck::kNoInputFile:
            return kProgram + std::string("no input file at ") + job.input_path + " (" +
                   NoInputFileReason(job.input_path) + ")";
        default:
            return kProgram + std::string("no direction chosen");
    }
}

}  // namespace binquelm::cli
