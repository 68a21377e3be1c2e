#pragma once

#include <stdexcept>
#include <string>

namespace binquelm {

// A failure that ends a conversion. Its what() is the text the user is shown.
class ConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a failed file operation was doing.
enum class IoOperation { kUnknown, kOpen, kCreate, kRead, kWrite };

// A failed file operation, carrying the code a Windows user of this program would see. Its text
// is the error box's; the operation and the file name are there for a front end that says more.
class IoError : public ConversionError {
  public:
    explicit IoError(int code, IoOperation operation = IoOperation::kUnknown,
                     std::string path = {});
    int code() const { return code_; }
    IoOperation operation() const { return operation_; }
    const std::string& path() const { return path_; }

  private:
    int code_;
    IoOperation operation_;
    std::string path_;
};

// Error codes as the program reports them: the system's (Windows numbering) and the run-time's.
namespace io_code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidFilename = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;  // Windows: a device where a file was meant
inline constexpr int kWriteFault = 29;
inline constexpr int kReadFault = 30;
inline constexpr int kGeneralFailure = 31;
inline constexpr int kSharingViolation = 32;
inline constexpr int kReadBeyondEnd = 100;
inline constexpr int kDiskFullShortWrite = 101;
inline constexpr int kInvalidNumericInput = 106;
inline constexpr int kDiskFull = 112;
inline constexpr int kInvalidName = 123;  // Windows: characters a file name may not hold
inline constexpr int kNameTooLong = 206;  // Windows
}  // namespace io_code

std::string IoErrorText(int code);

// What a common code means to someone who is not a Windows programmer, which the error box's
// text alone ("I/O error 32.") does not say: "the file is in use: it is the input, or another
// program has it open"; nullptr for a code without one.
const char* IoErrorReason(int code);

// The text of the error box: a full stop is added unless the text already ends in "." or in a
// character that sorts before it (a space, "!", ")").
std::string ErrorBoxText(std::string_view failure_text);

}  // namespace binquelm
