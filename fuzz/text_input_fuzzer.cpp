// Reads arbitrary bytes as a text file and checks every line against a plain, byte-at-a-time
// rendering of the text input rules.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "io/file_io.h"

namespace {

std::vector<std::string> ExpectedLines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    std::string line;
    bool started = false;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            started = false;
        } else if (c == '\r') {
            started = true;
        } else if (c == '\x1A') {
            if (!started) return lines;
            lines.push_back(line);
            // The rest of the line is dropped; a second Ctrl-Z in it ends the text.
            for (++i; i < size && data[i] != '\n'; ++i) {
                if (data[i] == 0x1A) return lines;
            }
            line.clear();
            started = false;
        } else {
            line.push_back(c);
            started = true;
        }
    }
    if (started) lines.push_back(line);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks a buffer of 1 to 16 bytes, so that lines straddle refills, and how
    // much of the text is read as its start before the lines are.
    const std::size_t buffer_size = 1 + data[0] % 16;
    const std::size_t start = (size - 1) * (data[0] / 16) / 15;
    ++data;
    --size;
    binquelm::fuzz::MemoryFile file(data, size);
    const auto read_lines = [&](binquelm::TextInputFile input) {
        std::vector<std::string> lines;
        std::string_view line;
        while (input.ReadLine(line))
            lines.emplace_back(line);
        return lines;
    };
    const std::vector<std::string> expected = ExpectedLines(data, size);
    if (read_lines(binquelm::TextInputFile(file.path(), buffer_size)) != expected) std::abort();
    auto started = binquelm::StartInput(binquelm::NativeFile::OpenInput(file.path()), start);
    if (read_lines(binquelm::TextInputFile(std::move(started), buffer_size)) != expected)
        std::abort();
    return 0;
}
