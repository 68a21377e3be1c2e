// Reads arbitrary bytes as a text three ways: lines whole, only their first characters (with the
// rest handed to a sink, or not), and in pieces handed to a sink that may stop early. The short
// ways must agree with the lines read whole, and so must the readers fed through them.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

// What a reader made of the lines: the image's first 64 KiB, the output's length and the refusal,
// if any.
struct Outcome {
    std::vector<std::uint8_t> image;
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
    const auto image = binquelm::MemoryImage();
    outcome.image.assign(image.begin(), image.begin() + kImageCompared);
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first byte picks a buffer of 1 to 16 bytes, the second how many characters are kept.
    const std::size_t buffer_size = 1 + data[0] % 16;
    const std::size_t max_chars = data[1] == 0xFF ? TextInputFile::kWholeLine : data[1] % 64;
    data += 2;
    size -= 2;
    binquelm::fuzz::MemoryFile file(data, size);

    const auto read_whole = [&](std::size_t size) {
        std::vector<std::string> lines;
        TextInputFile input(file.path(), size);
        std::string_view line;
        while (input.ReadLine(line))
            lines.emplace_back(line);
        return lines;
    };
    // Held to the full buffer too, so that a fault of small buffers cannot hide in all three ways.
    const std::vector<std::string> whole = read_whole(buffer_size);
    Check(whole == read_whole(TextInputFile::kBufferSize));
    {
        TextInputFile input(file.path(), buffer_size);
        std::string_view line;
        for (const auto& expected : whole) {
            Check(input.ReadLine(line, max_chars));
            Check(line == std::string_view(expected).substr(0, max_chars));
        }
        Check(!input.ReadLine(line, max_chars));
    }
    {
        // The rest past the start, handed to a sink, makes the line.
        TextInputFile input(file.path(), buffer_size);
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
        TextInputFile input(file.path(), buffer_size);
        for (const auto& expected : whole) {
            Collector sink(std::max<std::size_t>(max_chars, 1));
            Check(input.ReadLine(sink));
            Check(expected.starts_with(sink.line));
            Check(sink.line.size() >= std::min(expected.size(), max_chars));
        }
        Collector after_end(1);
        Check(!input.ReadLine(after_end) && after_end.line.empty());
    }

    Check(Read<binquelm::QuelmHexReader>([&](auto& reader) {
              for (const auto& line : whole)
                  reader.ReadLine(line);
          }) == Read<binquelm::QuelmHexReader>([&](auto& reader) {
              TextInputFile input(file.path(), buffer_size);
              std::string_view line;
              while (input.ReadLine(line, binquelm::QuelmHexReader::kCharsRead))
                  reader.ReadLine(line);
          }));
    Check(Read<binquelm::HexDumpReader>([&](auto& reader) {
              for (const auto& line : whole)
                  reader.ReadLine(line);
          }) == Read<binquelm::HexDumpReader>([&](auto& reader) {
              TextInputFile input(file.path(), buffer_size);
              while (input.ReadLine(reader))
                  reader.FinishLine();
          }));
    return 0;
}
