#include "io/io_error.h"

namespace binquelm {

std::string IoErrorText(int code) {
    switch (code) {
        case io_code::kFileNotFound:
            return "File not found";
        case io_code::kInvalidFilename:
            return "Invalid filename";
        case io_code::kTooManyOpenFiles:
            return "Too many open files";
        case io_code::kAccessDenied:
            return "File access denied";
        case io_code::kReadBeyondEnd:
            return "Read beyond end of file";
        case io_code::kDiskFullShortWrite:
            return "Disk full";
        case io_code::kInvalidNumericInput:
            return "Invalid numeric input";
        default:
            return "I/O error " + std::to_string(code);
    }
}

IoError::IoError(int code, IoOperation operation, std::string path)
    : ConversionError(IoErrorText(code)),
      code_(code),
      operation_(operation),
      path_(std::move(path)) {}

std::string ErrorBoxText(std::string_view failure_text) {
    std::string text(failure_text);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

const char* IoErrorReason(int code) {
    switch (code) {
        case io_code::kFileNotFound:
            return "no such file";
        case io_code::kInvalidFilename:
            return "no such folder, or not a valid file name";
        case io_code::kAccessDenied:
            return "access denied";
        case io_code::kSharingViolation:
            return "the file is in use: it is the input, or another program has it open";
        case io_code::kDiskFull:
            return "the disk is full";
        case io_code::kInvalidHandle:
            return "not a file (a device)";
        case io_code::kInvalidName:
            return "not a valid file name";
        case io_code::kNameTooLong:
            return "the name is too long";
        default:
            return nullptr;
    }
}

}  // namespace binquelm
