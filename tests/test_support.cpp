#include "test_support.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "io/io_error.h"

namespace binquelm::testing {

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::operator/(std::string_view name) const {
    return PathText(path_ / FilePath(std::string(name)));
}

std::filesystem::path FilePath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void WriteFile(const std::string& path, std::string_view content) {
    std::ofstream out(FilePath(path), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string& path, const Bytes& content) {
    WriteFile(path,
              std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

std::string ReadText(const std::string& path) {
    std::ifstream in(FilePath(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes ReadBytes(const std::string& path) {
    const std::string text = ReadText(path);
    return Bytes(text.begin(), text.end());
}

Bytes BytesOf(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

Bytes Counting(std::size_t count, int first) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + static_cast<int>(i));
    return bytes;
}

void MakeReadOnly(const std::string& path) {
    using std::filesystem::perms;
    std::filesystem::permissions(FilePath(path),
                                 perms::owner_read | perms::group_read | perms::others_read);
}

std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

std::vector<std::string> RecordingStatusLine::texts() const {
    std::vector<std::string> result;
    for (const auto& event : events)
        result.push_back(event.text);
    return result;
}

ConversionJob MakeJob(ConversionDirection direction, const std::string& input,
                      const std::string& output, StatusLine& status, CompressionOptions options) {
    ConversionJob job;
    job.direction = direction;
    job.input_path = input;
    job.output_path = output;
    job.options = options;
    job.status = &status;
    return job;
}

ConversionOutcome Convert(ConversionDirection direction, std::string_view input,
                          CompressionOptions options) {
    TempDir dir;
    WriteFile(dir / "in", input);
    RecordingStatusLine status;
    ConversionOutcome outcome;
    try {
        RunConversion(MakeJob(direction, dir / "in", dir / "out", status, options));
    } catch (const IoError& error) {
        outcome.failure = error.what();
        outcome.failure_code = error.code();
    } catch (const ConversionError& error) {
        outcome.failure = error.what();
    }
    if (std::filesystem::exists(FilePath(dir / "out"))) outcome.output = ReadBytes(dir / "out");
    outcome.status = std::move(status.events);
    return outcome;
}

ConversionOutcome Convert(ConversionDirection direction, const Bytes& input,
                          CompressionOptions options) {
    return Convert(direction,
                   std::string_view(reinterpret_cast<const char*>(input.data()), input.size()),
                   options);
}

int ConversionFailureCode(const ConversionJob& job) {
    try {
        RunConversion(job);
        return 0;
    } catch (const IoError& error) {
        return error.code();
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace binquelm::testing
