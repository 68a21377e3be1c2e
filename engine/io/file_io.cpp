#include "io/file_io.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "base/swar.h"
#include "io/io_error.h"

namespace binquelm {

StartedInput StartInput(NativeFile file, std::size_t max_bytes) {
    StartedInput input{std::move(file), std::string(max_bytes, '\0')};
    const std::size_t got = input.file.Read(input.head.data(), max_bytes);
    input.head.resize(got);
    input.ended = got < max_bytes;
    return input;
}

std::vector<std::uint8_t> ReadAllBytes(StartedInput input) {
    std::vector<std::uint8_t> bytes(input.head.begin(), input.head.end());
    if (input.ended) return bytes;
    BinaryInputFile file(std::move(input.file), bytes.size());
    std::size_t used = bytes.size();
    // A stream has no size: read in blocks until it ends.
    constexpr std::size_t kBlock = 64 * 1024;
    while (!file.AtEnd()) {
        bytes.resize(used + kBlock);
        used += file.Read(bytes.data() + used, kBlock);
    }
    bytes.resize(used);
    return bytes;
}

BinaryInputFile::BinaryInputFile(NativeFile file, std::uint64_t already_read)
    : file_(std::move(file)), size_(file_.Size()), consumed_(already_read) {}

std::size_t BinaryInputFile::Read(std::uint8_t* buffer, std::size_t capacity) {
    if (!size_) {
        const std::size_t got = ended_ ? 0 : file_.Read(buffer, capacity);
        ended_ = got < capacity;
        consumed_ += got;
        return got;
    }
    const std::uint64_t left = *size_ - consumed_;
    const std::size_t wanted = left < capacity ? static_cast<std::size_t>(left) : capacity;
    const std::size_t got = file_.Read(buffer, wanted);
    if (got < wanted) {  // the file shrank under us
        throw IoError(io_code::kReadBeyondEnd, IoOperation::kRead, file_.path());
    }
    consumed_ += got;
    return got;
}

TextOutputFile::TextOutputFile(NativeFile file)
    : file_(std::move(file)), buffer_(new char[kBufferSize]) {}

void TextOutputFile::WriteLine(std::string_view text) {
    const std::size_t size = text.size() + kLineEnd.size();
    if (used_ + size > kBufferSize) {
        Flush();
        if (size > kBufferSize) {
            file_.Write(text.data(), text.size());
            file_.Write(kLineEnd.data(), kLineEnd.size());
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    std::memcpy(buffer_.get() + used_ + text.size(), kLineEnd.data(), kLineEnd.size());
    used_ += size;
}

void TextOutputFile::Flush() {
    const std::size_t size = used_;
    used_ = 0;  // a failed write is not tried again at closing
    file_.Write(buffer_.get(), size);
}

void TextOutputFile::Close() {
    Flush();
    file_.Close();
}

namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kCtrlZ = '\x1A';

constexpr std::array<bool, 256> kLineSpecial = [] {
    std::array<bool, 256> special{};
    special[static_cast<unsigned char>(kLineFeed)] = true;
    special[static_cast<unsigned char>(kCarriageReturn)] = true;
    special[static_cast<unsigned char>(kCtrlZ)] = true;
    return special;
}();

bool IsLineSpecial(char c) {
    return kLineSpecial[static_cast<unsigned char>(c)];
}

// The first LF, CR or Ctrl-Z in [from, to), or to. All three are control characters, which text
// rarely holds otherwise, so a block of bytes at a time is tested for any byte below 0x20 and only
// a hit is looked at closely: sixteen bytes at a time with SSE2, two 64-bit words elsewhere
// (BM_TextInputFile_ReadLine_Dump; bench/NOTES.md).
const char* FindLineSpecial(const char* from, const char* to) {
    constexpr std::size_t kBlock = 16;
#if defined(__SSE2__)
    const __m128i below_space = _mm_set1_epi8(0x1F);
    while (static_cast<std::size_t>(to - from) >= kBlock) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        // A byte is below 0x20 exactly when the unsigned minimum with 0x1F leaves it as it is.
        const auto hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, below_space), block)));
        if (hits == 0) {
            from += kBlock;
            continue;
        }
        const char* hit = from + std::countr_zero(hits);
        if (IsLineSpecial(*hit)) return hit;
        from = hit + 1;
    }
#else
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::size_t kWord = kBlock / 2;
        while (static_cast<std::size_t>(to - from) >= kBlock) {
            std::uint64_t first, second;
            std::memcpy(&first, from, kWord);
            std::memcpy(&second, from + kWord, kWord);
            const std::uint64_t hits_first = BytesBelowSpace(first);
            if ((hits_first | BytesBelowSpace(second)) == 0) {
                from += kBlock;
                continue;
            }
            const char* hit =
                from + (hits_first != 0 ? std::countr_zero(hits_first) / 8
                                        : kWord + std::countr_zero(BytesBelowSpace(second)) / 8);
            if (IsLineSpecial(*hit)) return hit;
            from = hit + 1;
        }
    }
#endif
    while (from < to && !IsLineSpecial(*from))
        ++from;
    return from;
}

// Keeps up to a number of characters of a line, and hands the rest to a sink, if any.
class LineCollector final : public LineSink {
  public:
    LineCollector(std::string& line, std::size_t max_chars, LineSink* rest)
        : line_(line), max_chars_(max_chars), rest_(rest) {}

    bool Take(std::string_view piece) override {
        const std::size_t kept = std::min(piece.size(), max_chars_ - line_.size());
        line_.append(piece.substr(0, kept));
        if (line_.size() < max_chars_) return true;
        if (rest_ == nullptr) return false;
        if (kept < piece.size()) rest_wants_ = rest_->Take(piece.substr(kept));
        return rest_wants_;
    }

  private:
    std::string& line_;
    std::size_t max_chars_;
    LineSink* rest_;
    bool rest_wants_ = true;
};

}  // namespace

TextInputFile::TextInputFile(NativeFile file, std::size_t buffer_size)
    : file_(std::move(file)), buffer_(new char[buffer_size]), buffer_size_(buffer_size) {}

TextInputFile::TextInputFile(StartedInput input, std::size_t buffer_size)
    : TextInputFile(std::move(input.file), buffer_size) {
    head_ = std::move(input.head);
    file_ended_ = input.ended;
}

bool TextInputFile::Fill() {
    begin_ = 0;
    if (head_used_ < head_.size()) {
        end_ = std::min(buffer_size_, head_.size() - head_used_);
        std::memcpy(buffer_.get(), head_.data() + head_used_, end_);
        head_used_ += end_;
        return true;
    }
    end_ = file_ended_ ? 0 : file_.Read(buffer_.get(), buffer_size_);
    file_bytes_read_ += end_;
    if (on_read_ && end_ > 0) on_read_(head_.size() + file_bytes_read_);
    return end_ > 0;
}

void TextInputFile::SkipRestOfLine() {
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            ended_ = true;
            return;
        }
        const char c = buffer_[begin_++];
        if (c == kLineFeed) return;
        if (c == kCtrlZ) {
            ended_ = true;
            return;
        }
    }
}

bool TextInputFile::ReadLine(std::string_view& line, std::size_t max_chars, LineSink* rest) {
    line = {};
    if (ended_) return false;
    if (begin_ == end_ && !Fill()) {
        ended_ = true;
        return false;
    }
    // The common case: the whole line lies in the buffer, ended by LF or CR LF.
    const char* data = buffer_.get();
    const char* stop = FindLineSpecial(data + begin_, data + end_);
    const char* next = stop + 1;
    if (stop < data + end_ && *stop == kCarriageReturn && next < data + end_ &&
        *next == kLineFeed) {
        ++next;
    } else if (stop == data + end_ || *stop != kLineFeed) {
        return CollectLine(line, max_chars, rest);
    }
    line = std::string_view(data + begin_, static_cast<std::size_t>(stop - (data + begin_)));
    if (line.size() > max_chars) {
        if (rest != nullptr) rest->Take(line.substr(max_chars));
        line = line.substr(0, max_chars);
    }
    begin_ = static_cast<std::size_t>(next - data);
    return true;
}

bool TextInputFile::CollectLine(std::string_view& line, std::size_t max_chars, LineSink* rest) {
    long_line_.clear();
    LineCollector collector(long_line_, max_chars, rest);
    if (!ReadLine(collector)) return false;
    line = long_line_;
    return true;
}

bool TextInputFile::ReadLine(LineSink& sink) {
    if (ended_) return false;
    bool started = false;  // any byte of this line read, a dropped CR included
    bool wanted = true;    // whether sink takes more of the line
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            ended_ = true;
            return started;
        }
        const char* data = buffer_.get();
        const auto stop =
            static_cast<std::size_t>(FindLineSpecial(data + begin_, data + end_) - data);
        const std::string_view piece(data + begin_, stop - begin_);
        if (stop == end_) {
            if (wanted) wanted = sink.Take(piece);
            started = true;
            begin_ = stop;
            continue;
        }
        const char special = data[stop];
        if (special == kCtrlZ && !started && piece.empty()) {
            ended_ = true;
            return false;
        }
        begin_ = stop + 1;
        started = true;
        if (wanted && !piece.empty()) wanted = sink.Take(piece);
        if (special == kCarriageReturn) {
            // The usual line end, CR LF, taken at once rather than by a second scan for the LF
            // (callgrind of dump-to-bin: bench/NOTES.md).
            if (begin_ < end_ && data[begin_] == kLineFeed) {
                ++begin_;
                return true;
            }
            continue;  // the CR is dropped, or its LF is in the next read
        }
        if (special == kCtrlZ) SkipRestOfLine();
        return true;
    }
}

}  // namespace binquelm
