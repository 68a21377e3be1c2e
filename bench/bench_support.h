#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/file_io.h"

namespace binquelm::bench {

// Random bytes, the same on every run.
std::vector<std::uint8_t> RandomBytes(std::size_t count);

// A text output that goes nowhere: lines are built and flushed as usual, but written to
// /dev/null, so that the disk stays out of the measurement.
TextOutputFile DiscardingOutput();

// The lines of a text written by the engine's own writer (without their line ends).
std::vector<std::string> QuelmHexLines(const std::vector<std::uint8_t>& image);
std::vector<std::string> DumpLines(const std::vector<std::uint8_t>& image);

// A file of that text in the temporary folder, removed when this goes.
class TextFile {
  public:
    explicit TextFile(const std::vector<std::string>& lines);
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    const std::string& path() const { return path_; }
    std::size_t size() const { return size_; }

  private:
    std::string path_;
    std::size_t size_ = 0;
};

}  // namespace binquelm::bench
