#include "bench_support.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "formats/hex_dump/writer.h"
#include "formats/quelm_hex/writer.h"
#include "image/memory_image.h"
#include "job/conversion_job.h"

namespace binquelm::bench {

namespace {

// Writes with `write` into a temporary file and returns its lines.
template <typename Write>
std::vector<std::string> LinesWrittenBy(Write write) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("binquelm-bench-" + std::to_string(::getpid()) + ".txt");
    {
        TextOutputFile output(path.string(), FileIdentity{});
        write(output);
        output.Close();
    }
    std::vector<std::string> lines;
    {
        TextInputFile input(path.string());
        std::string_view line;
        while (input.ReadLine(line))
            lines.emplace_back(line);
    }
    std::filesystem::remove(path);
    return lines;
}

}  // namespace

std::vector<std::uint8_t> RandomBytes(std::size_t count) {
    std::mt19937_64 random(20261215);
    std::vector<std::uint8_t> bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

TextOutputFile DiscardingOutput() {
    return TextOutputFile("/dev/null", FileIdentity{});
}

std::vector<std::string> QuelmHexLines(const std::vector<std::uint8_t>& image) {
    return LinesWrittenBy([&](TextOutputFile& output) {
        QuelmHexWriter writer(output, CompressionOptions{});
        for (std::size_t at = 0; at < image.size(); at += kBlockSize) {
            const std::size_t size = std::min(kBlockSize, image.size() - at);
            writer.WriteBlock(static_cast<std::uint32_t>(at / kBlockSize), {&image[at], size});
        }
        writer.WriteEndOfFile();
    });
}

std::vector<std::string> DumpLines(const std::vector<std::uint8_t>& image) {
    return LinesWrittenBy([&](TextOutputFile& output) {
        HexDumpWriter writer(output);
        for (std::size_t at = 0; at < image.size(); at += HexDumpWriter::kLineBytes) {
            const std::size_t size = std::min(HexDumpWriter::kLineBytes, image.size() - at);
            writer.WriteLine(at, {&image[at], size});
        }
    });
}

TextFile::TextFile(const std::vector<std::string>& lines) {
    static int count = 0;
    path_ =
        (std::filesystem::temp_directory_path() /
         ("binquelm-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++count) + ".txt"))
            .string();
    TextOutputFile output(path_, FileIdentity{});
    for (const auto& line : lines) {
        output.WriteLine(line);
        size_ += line.size() + TextOutputFile::kLineEnd.size();
    }
    output.Close();
}

TextFile::~TextFile() {
    std::filesystem::remove(path_);
}

}  // namespace binquelm::bench
