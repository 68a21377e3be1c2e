#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/line_sink.h"
#include "io/native_file.h"

namespace binquelm {

// The file routines every converter stands on, over the platform's NativeFile. Each operation is
// checked at once and a failure is thrown as IoError; nothing is retried or hidden. A file left
// open by a failure is released by its destructor without further errors.

// An input whose first bytes are read already, to tell what it is. Reading it goes on after them,
// so that a stream, which cannot be read twice, is still read once and whole.
struct StartedInput {
    NativeFile file;
    std::string head;    // the first bytes, as read
    bool ended = false;  // the head is the whole input
};

// Reads up to max_bytes of the input's start.
StartedInput StartInput(NativeFile file, std::size_t max_bytes);

// Every byte of a started input, its start included; a stream is read until it ends.
std::vector<std::uint8_t> ReadAllBytes(StartedInput input);

// A binary input, read in blocks. Opened for reading only, so a read-only file converts.
class BinaryInputFile {
  public:
    explicit BinaryInputFile(const std::string& path)
        : BinaryInputFile(NativeFile::OpenInput(path)) {}
    // already_read: bytes of the file's start read before through file, counted as consumed.
    explicit BinaryInputFile(NativeFile file, std::uint64_t already_read = 0);

    // The size of a file or a block device as it was at opening; none for a stream (a pipe,
    // standard input, a character device), which is read until it ends.
    std::optional<std::uint64_t> Size() const { return size_; }
    bool AtEnd() const { return ended_ || (size_ && consumed_ >= *size_); }
    std::uint64_t Consumed() const { return consumed_; }
    FileIdentity Identity() const { return file_.Identity(); }
    const std::string& path() const { return file_.path(); }

    // Reads up to capacity bytes; fewer only at the end. A file of known size is read up to the
    // size it had at opening, and one that shrinks meanwhile fails with "Read beyond end of
    // file". A stream ends at the first read that comes back short.
    std::size_t Read(std::uint8_t* buffer, std::size_t capacity);
    void Close() { file_.Close(); }

  private:
    NativeFile file_;
    std::optional<std::uint64_t> size_;
    std::uint64_t consumed_ = 0;
    bool ended_ = false;
};

// A binary output; every byte handed to it is written at once. Created as NativeFile::CreateOutput
// says, never over the input.
class BinaryOutputFile {
  public:
    BinaryOutputFile(const std::string& path, const FileIdentity& input)
        : file_(NativeFile::CreateOutput(path, FileKind::kBinary, input)) {}
    explicit BinaryOutputFile(NativeFile file) : file_(std::move(file)) {}

    void Write(std::span<const std::uint8_t> bytes) { file_.Write(bytes.data(), bytes.size()); }
    void Close() { file_.Close(); }

  private:
    NativeFile file_;
};

// A text output: lines end in CR LF and gather in a buffer that reaches the file when full and at
// closing, so a failure can surface at Close().
class TextOutputFile {
  public:
    static constexpr std::size_t kBufferSize = 64 * 1024;
    static constexpr std::string_view kLineEnd = "\r\n";

    TextOutputFile(const std::string& path, const FileIdentity& input)
        : TextOutputFile(NativeFile::CreateOutput(path, FileKind::kText, input)) {}
    explicit TextOutputFile(NativeFile file);

    // Appends the text and the line end.
    void WriteLine(std::string_view text);

    // A line built in place, for the converters' per-line loops: BeginLine gives room for
    // max_chars characters, EndLine takes the line up to `end` and adds the line end.
    char* BeginLine(std::size_t max_chars) {
        if (used_ + max_chars + kLineEnd.size() > kBufferSize) Flush();
        return buffer_.get() + used_;
    }
    void EndLine(char* end) {
        end[0] = kLineEnd[0];
        end[1] = kLineEnd[1];
        used_ = static_cast<std::size_t>(end + 2 - buffer_.get());
    }
    void Close();

  private:
    void Flush();

    NativeFile file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

// A text input read line by line. A line ends at LF or CR LF; a CR not followed by LF is dropped.
// A Ctrl-Z at the start of a line ends the text; one inside a line ends that line and the rest
// of the line is dropped, unless the rest holds a second Ctrl-Z, which ends the text. The line
// break after the last line makes no empty line. Lines may be of any length.
class TextInputFile {
  public:
    static constexpr std::size_t kBufferSize = 64 * 1024;
    static constexpr std::size_t kWholeLine = SIZE_MAX;

    // A smaller buffer only serves tests that want lines to straddle refills.
    explicit TextInputFile(const std::string& path, std::size_t buffer_size = kBufferSize)
        : TextInputFile(NativeFile::OpenInput(path), buffer_size) {}
    explicit TextInputFile(NativeFile file, std::size_t buffer_size = kBufferSize);
    // The text is the input's head, then what follows it in the file.
    explicit TextInputFile(StartedInput input, std::size_t buffer_size = kBufferSize);

    FileIdentity Identity() const { return file_.Identity(); }
    // The name the file was opened by ("standard input" for the stream), for messages.
    const std::string& path() const { return file_.path(); }

    // Reads the next line into line (without its end), or only its first max_chars characters:
    // the rest of the line is then read past without being kept, so that a reader that looks at
    // the start of a line needs no memory for a long one; a rest sink, if given, is handed the
    // characters after the first max_chars in pieces until it wants no more. Returns false,
    // leaving line empty, once the text has ended. The returned view stays valid until the next
    // call.
    bool ReadLine(std::string_view& line, std::size_t max_chars = kWholeLine,
                  LineSink* rest = nullptr);

    // Reads the next line, handing it to sink in pieces until the line ends or sink wants no more;
    // the rest of the line is then read past. Returns false, handing nothing, once the text has
    // ended.
    bool ReadLine(LineSink& sink);

    void Close() { file_.Close(); }

    // Called at every read from the file with how many of its bytes have been read so far, the
    // head included: the per cent of a long read.
    void OnRead(std::function<void(std::uint64_t bytes_read)> told) { on_read_ = std::move(told); }

  private:
    bool Fill();
    void SkipRestOfLine();
    // ReadLine of a line straddling a refill, or holding a CR to drop or a Ctrl-Z: out of line,
    // so that the common case keeps its registers (BM_TextInputFile_ReadLine_QuelmHex).
    [[gnu::noinline]] bool CollectLine(std::string_view& line, std::size_t max_chars,
                                       LineSink* rest);

    NativeFile file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t buffer_size_;
    std::size_t begin_ = 0;  // next unread byte in buffer_
    std::size_t end_ = 0;    // one past the last byte read into buffer_
    bool ended_ = false;     // end of file or a Ctrl-Z that ends the text
    std::string long_line_;  // a line that does not fit the buffer, or that has CRs to drop
    std::string head_;       // read before, to hand out ahead of the file
    std::size_t head_used_ = 0;
    bool file_ended_ = false;            // nothing follows the head
    std::uint64_t file_bytes_read_ = 0;  // by Fill, after the head
    std::function<void(std::uint64_t)> on_read_;
};

}  // namespace binquelm
