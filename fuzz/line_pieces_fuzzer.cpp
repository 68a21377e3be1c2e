// Reads arbitrary bytes as a text three ways: lines whole, only their first characters (with the
// rest handed to a sink, or not), and in pieces handed to a sink that may stop early. The short
// ways must agree with the lines read whole, and so must the readers fed through them.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/hex_dump/reader.h"
#include "formats/quelm_hex/reader.h"
#include "fuzz_support.h"
#include "image/memory_image.h"
#include "io/file_io.h"
#include "io/io_error.h"

namespace {

using binquelm::TextInputFile;

void Check(bool condition) {
    if (!condition) std::abort();
}

class Collector final : public binquelm::LineSink {
  public:
    explicit Collector(std::size_t max_chars) : max_chars_(max_chars) {}
    bool Take(std::string_view piece) override {
        Check(!piece.empty() && line.size() < max_chars_);
        line.append(piece);
        return line.size() < max_chars_;
    }
    std::string line;

  private:
    std::size_t max_chars_;
};

std::size_t OutputLength(const binquelm::QuelmHexReader& reader) {
    return reader.OutputLength();
}
std::size_t OutputLength(const binquelm::HexDumpReader& reader) {
    return reader.extent();
}

// Fuzzed lines seldom carry addresses beyond this; comparing the whole image slowed the fuzzer
// down to a hundred runs a second.
constexpr std::size_t kImageCompared = 0x10000;

// What a reader made of the lines: the output's length and the refusal, if any. The image is
// left in MemoryImage().
struct Outcome {
    std::size_t output_length = 0;
    std::string failure;
    bool operator==(const Outcome&) const = default;
};

template <typename Reader, typename Feed>
Outcome Read(Feed feed) {
    Outcome outcome;
    Reader reader(binquelm::MemoryImage());
    try {
        feed(reader);
        outcome.output_length = OutputLength(reader);
    } catch (const binquelm::ConversionError& error) {
        outcome.failure = error.what();
    }
    return outcome;
}

// The lines fed whole and fed as read make the same outcome and the same first 64 KiB of the
// image. The first image is kept in a buffer made once, since a new one each run costs page
// faults under AddressSanitizer.
template <typename Reader, typename Whole, typename AsRead>
void CheckSameRead(Whole whole, AsRead as_read) {
    static std::vector<std::uint8_t> kept(kImageCompared);
    const Outcome first = Read<Reader>(whole);
    std::memcpy(kept.data(), binquelm::MemoryImage().data(), kImageCompared);
    const Outcome second = Read<Reader>(as_read);
    Check(first == second &&
          std::memcmp(kept.data(), binquelm::MemoryImage().data(), kImageCompared) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first byte picks a buffer of 1 to 16 bytes, the second how many characters are kept.
    const std::size_t buffer_size = 1 + data[0] % 16;
    const std::size_t max_chars = data[1] == 0xFF ? TextInputFile::kWholeLine : data[1] % 64;
    data += 2;
    size -= 2;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto input_of = [&](std::size_t buffer) {
        return binquelm::fuzz::TextInMemory(text, buffer);
    };

    const auto read_whole = [&](std::size_t size) {
        std::vector<std::string> lines;
        TextInputFile input = input_of(size);
        std::string_view line;
        while (input.ReadLine(line))
            lines.emplace_back(line);
        return lines;
    };
    // Held to the full buffer too, so that a fault of small buffers cannot hide in all three ways.
    const std::vector<std::string> whole = read_whole(buffer_size);
    Check(whole == read_whole(TextInputFile::kBufferSize));
    {
        TextInputFile input = input_of(buffer_size);
        std::string_view line;
        for (const auto& expected : whole) {
            Check(input.ReadLine(line, max_chars));
            Check(line == std::string_view(expected).substr(0, max_chars));
        }
        Check(!input.ReadLine(line, max_chars));
    }
    {
        // The rest past the start, handed to a sink, makes the line.
        TextInputFile input = input_of(buffer_size);
        std::string_view line;
        for (const auto& expected : whole) {
            Collector rest(TextInputFile::kWholeLine);
            Check(input.ReadLine(line, max_chars, &rest));
            Check(std::string(line) + rest.line == expected);
        }
        Collector rest(TextInputFile::kWholeLine);
        Check(!input.ReadLine(line, max_chars, &rest) && rest.line.empty());
    }
    {
        TextInputFile input = input_of(buffer_size);
        for (const auto& expected : whole) {
            Collector sink(std::max<std::size_t>(max_chars, 1));
            Check(input.ReadLine(sink));
            Check(expected.starts_with(sink.line));
            Check(sink.line.size() >= std::min(expected.size(), max_chars));
        }
        Collector after_end(1);
        Check(!input.ReadLine(after_end) && after_end.line.empty());
    }

    CheckSameRead<binquelm::QuelmHexReader>(
        [&](auto& reader) {
            for (const auto& line : whole)
                reader.ReadLine(line);
        },
        [&](auto& reader) {
            TextInputFile input = input_of(buffer_size);
            std::string_view line;
            while (input.ReadLine(line, binquelm::QuelmHexReader::kCharsRead))
                reader.ReadLine(line);
        });
    CheckSameRead<binquelm::HexDumpReader>(
        [&](auto& reader) {
            for (const auto& line : whole)
                reader.ReadLine(line);
        },
        [&](auto& reader) {
            TextInputFile input = input_of(buffer_size);
            while (input.ReadLine(reader))
                reader.FinishLine();
        });
    return 0;
}
