// Both readers tell their observer the same kind of value a line: what the line was read as, the
// fields taken, where reading stopped and what was stored. The checks judge by nothing else.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/hex_dump/reader.h"
#include "formats/line_observer.h"
#include "formats/quelm_hex/reader.h"
#include "image/memory_image.h"

namespace binquelm {
namespace {

using As = ParsedLine::As;

// A ParsedLine with copies of what it points to, so that it outlives the line.
struct Told {
    std::uint64_t number = 0;
    As as = As::kSkipped;
    std::string text;
    std::int32_t segment = 0;
    std::int32_t count = 0;
    bool has_colon = false;
    bool pairs_read = false;
    std::int64_t address = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Told&) const = default;
};

void PrintTo(const Told& told, std::ostream* os) {
    *os << "line " << told.number << " as " << static_cast<int>(told.as) << " \"" << told.text
        << "\" segment " << told.segment << " count " << told.count << " colon " << told.has_colon
        << " pairs " << told.pairs_read << " address " << told.address << ", " << told.bytes.size()
        << " bytes";
}

class Recorder final : public LineObserver, public LineSink {
  public:
    std::vector<Told> lines;
    std::vector<std::string> starts;  // what LineRest was given
    std::string rest;                 // what it took

    LineSink& LineRest(std::string_view start) override {
        starts.emplace_back(start);
        return *this;
    }
    bool Take(std::string_view piece) override {
        rest += piece;
        return true;
    }
    void OnLine(const ParsedLine& line) override {
        lines.push_back({line.number, line.as, std::string(line.text), line.segment, line.count,
                         line.has_colon, line.pairs_read, line.address,
                         std::vector<std::uint8_t>(line.bytes.begin(), line.bytes.end())});
    }
};

std::vector<std::uint8_t> Counting(std::uint8_t from, int n) {
    std::vector<std::uint8_t> bytes;
    for (int k = 0; k < n; ++k)
        bytes.push_back(static_cast<std::uint8_t>(from + k));
    return bytes;
}

TEST(LineObserver, TheQuelmHexReaderTellsEachLine) {
    const std::string record = ":10000000000102030405060708090A0B0C0D0E0F78";
    const std::string over16 = ":11000000000102030405060708090A0B0C0D0E0F1067";
    const std::vector<std::string> text = {":020000040001F9", record, ":00000001FF", over16, ""};
    const std::vector<Told> expected = {
        {1, As::kSegment, text[0], 1, 0, false, false, 0, {}},
        {2, As::kData, record, 1, 16, false, false, 0x10000, Counting(0, 16)},
        {3, As::kSkipped, text[2], 1, 0, false, false, 0, {}},
        {4, As::kSkipped, over16, 1, 17, false, false, 0, {}},
        // An empty line: a record of no bytes at the segment's start.
        {5, As::kData, "", 1, 0, false, false, 0x10000, {}},
    };
    QuelmHexReader reader(MemoryImage());
    Recorder recorder;
    reader.Watch(&recorder);
    for (const std::string& line : text)
        reader.ReadLine(line);
    EXPECT_EQ(recorder.lines, expected);
}

TEST(LineObserver, TheHexDumpReaderTellsEachLineWithItsStart) {
    const std::string writer =
        "000010:  00 01 02 03 04 05 06 07-08 09 0A 0B 0C 0D 0E 0F   ................";
    std::vector<std::uint8_t> short_bytes = Counting(0, 5);
    short_bytes.resize(16);
    std::vector<std::uint8_t> below_zero = Counting(0x20, 16);
    const std::string below = "FFFFFFF8: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F";
    const std::string long_line = "20: " + std::string(400, 'x');
    const struct Case {
        std::string line;
        Told told;
    } cases[] = {
        {writer, {1, As::kData, writer, 0, 16, true, true, 0x10, Counting(0, 16)}},
        {"10: 0001020304", {2, As::kData, "10: 0001020304", 0, 16, true, false, 0x10, short_bytes}},
        {"no colon here", {3, As::kSkipped, "no colon here", 0, 0, false, false, 0, {}}},
        {"  : 00 11", {4, As::kSkipped, "  : 00 11", 0, 0, true, false, 0, {}}},
        {below, {5, As::kData, below, 0, 16, true, false, -8, below_zero}},
        {long_line,
         {6, As::kData, long_line.substr(0, LineObserver::kShownChars), 0, 16, true, false, 0x20,
          std::vector<std::uint8_t>(16, 0)}},
    };
    HexDumpReader reader(MemoryImage());
    Recorder recorder;
    reader.Watch(&recorder);
    for (const Case& c : cases) {
        if (c.line.size() <= LineObserver::kShownChars) {
            reader.ReadLine(c.line);
        } else {
            // In pieces, as a line straddling the input's buffer comes.
            for (std::size_t at = 0; at < c.line.size(); at += 7)
                reader.Take(std::string_view(c.line).substr(at, 7));
            reader.FinishLine();
        }
        ASSERT_FALSE(recorder.lines.empty());
        EXPECT_EQ(recorder.lines.back(), c.told) << c.line;
    }
    // Only the long line went on past its shown start, and all of what follows it was handed on.
    EXPECT_EQ(recorder.starts, std::vector<std::string>{long_line.substr(0, 256)});
    EXPECT_EQ(recorder.rest, long_line.substr(256));
}

}  // namespace
}  // namespace binquelm
