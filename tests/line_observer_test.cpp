// Both readers tell their observer the same kind of value a line: what the line was read as, the
// fields taken, where reading stopped and what was stored. The checks judge by nothing else.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/hex_codec.h"
#include "base/vector_paths.h"
#include "both_paths.h"
#include "findings/finding_texts.h"
#include "findings/line_observer.h"
#include "formats/hex_dump/reader.h"
#include "formats/hex_dump/whole_line.h"
#include "formats/quelm_hex/reader.h"
#include "image/memory_image.h"
#include "io/io_error.h"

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
    std::int64_t address = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Told&) const = default;
};

void PrintTo(const Told& told, std::ostream* os) {
    *os << "line " << told.number << " as " << static_cast<int>(told.as) << " \"" << told.text
        << "\" segment " << told.segment << " count " << told.count << " colon " << told.has_colon
        << " address " << told.address << ", " << told.bytes.size() << " bytes";
}

class Recorder final : public LineObserver, public LineSink {
  public:
    std::vector<Told> lines;
    std::vector<std::string> starts;  // what LineRest was given
    std::string rest;                 // what it took
    std::vector<bool> common_lines;   // ParsedLine::common_line of each line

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
                         line.has_colon, line.address,
                         std::vector<std::uint8_t>(line.bytes.begin(), line.bytes.end())});
        common_lines.push_back(line.common_line);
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
        {1, As::kSegment, text[0], 1, 0, false, 0, {}},
        {2, As::kData, record, 1, 16, false, 0x10000, Counting(0, 16)},
        {3, As::kSkipped, text[2], 1, 0, false, 0, {}},
        {4, As::kSkipped, over16, 1, 17, false, 0, {}},
        // An empty line: a record of no bytes at the segment's start.
        {5, As::kData, "", 1, 0, false, 0x10000, {}},
    };
    QuelmHexReader reader(MemoryImage());
    Recorder recorder;
    reader.Watch(&recorder);
    for (const std::string& line : text)
        reader.ReadLine(line);
    EXPECT_EQ(recorder.lines, expected);
}

// A record of 16 bytes from `first` on at offset, its checksum right.
std::string WholeRecord(std::uint16_t offset, std::uint8_t type, std::uint8_t first) {
    std::vector<std::uint8_t> bytes = {16, static_cast<std::uint8_t>(offset >> 8),
                                       static_cast<std::uint8_t>(offset), type};
    const std::vector<std::uint8_t> data = Counting(first, 16);
    bytes.insert(bytes.end(), data.begin(), data.end());
    std::uint32_t sum = 0;
    std::string line = ":";
    for (const std::uint8_t byte : bytes) {
        sum += byte;
        line += ByteText(byte);
    }
    return line + ByteText(IntelHexChecksum(sum));
}

// What a reader told of each line, with the line's text left out, and the refusal's text if the
// read was refused.
struct QuelmHexRead {
    std::vector<Told> told;
    std::string refusal;
    std::vector<bool> common_lines;
};

QuelmHexRead ReadQuelmHex(const std::vector<std::string>& lines, std::size_t kept) {
    QuelmHexReader reader(MemoryImage());
    Recorder recorder;
    reader.Watch(&recorder);
    std::string refusal;
    try {
        for (const std::string& line : lines)
            reader.ReadLine(std::string_view(line).substr(0, kept));
    } catch (const ConversionError& error) {
        refusal = error.what();
    }
    for (Told& told : recorder.lines)
        told.text.clear();
    return {recorder.lines, refusal, recorder.common_lines};
}

// A whole 16-byte record is read at once; the bytes, the fields and the refusals must be what the
// field-by-field read (given only the characters it looks at) makes of the same lines.
TEST(LineObserver, AWholeRecordReadsAsItsFieldsDo) {
    std::string lower = WholeRecord(0x0010, 0x00, 0xA0);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string bad_checksum = WholeRecord(0x0020, 0x00, 0);
    bad_checksum.back() = bad_checksum.back() == '0' ? '1' : '0';
    std::string not_digit = WholeRecord(0x0030, 0x00, 0);
    not_digit[12] = 'G';
    const struct Case {
        std::vector<std::string> lines;
        std::vector<bool> common_lines;  // which were read at once
    } cases[] = {
        {{WholeRecord(0x0000, 0x00, 0), WholeRecord(0x0010, 0x00, 0x10)}, {true, true}},
        {{lower}, {true}},
        {{bad_checksum}, {false}},
        {{not_digit}, {false}},
        {{WholeRecord(0x0040, 0x01, 0)}, {false}},  // another type: read as data all the same
        {{":02000004001FDB", WholeRecord(0xFFF0, 0x00, 0), WholeRecord(0xFFF8, 0x00, 0)},
         {false, true}},  // the last reaches past the image: refused
        {{":0200000400GG00", WholeRecord(0x0000, 0x00, 0)}, {false}},  // a segment of non-digits
        {{WholeRecord(0x0000, 0x00, 0) + " "}, {false}},
    };
    for (const Case& c : cases) {
        const QuelmHexRead whole = ReadQuelmHex(c.lines, std::string::npos);
        const std::vector<std::uint8_t> image(MemoryImage().begin(), MemoryImage().end());
        const QuelmHexRead by_fields = ReadQuelmHex(c.lines, QuelmHexReader::kCharsRead);
        EXPECT_EQ(whole.told, by_fields.told) << c.lines.back();
        EXPECT_EQ(whole.refusal, by_fields.refusal) << c.lines.back();
        EXPECT_EQ(whole.common_lines, c.common_lines) << c.lines.back();
        EXPECT_TRUE(std::equal(image.begin(), image.end(), MemoryImage().begin()))
            << c.lines.back();
    }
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
        {writer, {1, As::kData, writer, 0, 16, true, 0x10, Counting(0, 16)}},
        {"10: 0001020304", {2, As::kData, "10: 0001020304", 0, 16, true, 0x10, short_bytes}},
        {"no colon here", {3, As::kSkipped, "no colon here", 0, 0, false, 0, {}}},
        {"  : 00 11", {4, As::kSkipped, "  : 00 11", 0, 0, true, 0, {}}},
        {below, {5, As::kData, below, 0, 16, true, -8, below_zero}},
        {long_line,
         {6, As::kData, long_line.substr(0, LineObserver::kShownChars), 0, 16, true, 0x20,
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
    // Only the dump writer's own line is told as read at once.
    EXPECT_EQ(recorder.common_lines, (std::vector<bool>{true, false, false, false, false, false}));
}

// What the hex dump reader told of each line and the refusal's text, if the read was refused.
struct DumpRead {
    std::vector<Told> told;
    std::string refusal;
    std::vector<bool> common_lines;
};

// Reads the lines whole, or each with its first character as a piece of its own: then the reader
// never has the line whole and sifts it.
DumpRead ReadDump(const std::vector<std::string>& lines, bool whole) {
    HexDumpReader reader(MemoryImage());
    Recorder recorder;
    reader.Watch(&recorder);
    std::string refusal;
    try {
        for (const std::string& line : lines) {
            if (whole) {
                reader.ReadLine(line);
            } else {
                reader.Take(std::string_view(line).substr(0, 1));
                reader.Take(std::string_view(line).substr(1));
                reader.FinishLine();
            }
        }
    } catch (const ConversionError& error) {
        refusal = error.what();
    }
    return {recorder.lines, refusal, recorder.common_lines};
}

// A line of the dump writer's layout: the address, the colon and two blanks, the pairs, then after.
std::string DumpLine(const std::string& address, const std::string& pairs,
                     const std::string& after = "   ................") {
    return address + ":  " + pairs + after;
}

// The dump writer's line is read at once when it comes whole; what is told, stored and refused
// must be what sifting the same line gives, on the vector path and on its plain twin.
TEST(LineObserver, AWriterLineReadsAsItsSiftedCharactersDo) {
    const std::string pairs = "00 11 22 33 44 55 66 77-88 99 AA BB CC DD EE FF";
    std::string hyphens = pairs;
    std::replace(hyphens.begin(), hyphens.end(), ' ', '-');
    std::string lower = pairs;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string underscore = pairs;
    underscore[8] = '_';
    std::string not_digit = pairs;
    not_digit[31] = 'G';
    const std::string writer = DumpLine("000010", pairs);
    const auto padded = [&](std::size_t size) {
        return writer + std::string(size - writer.size(), '.');
    };
    const struct Case {
        std::vector<std::string> lines;
        std::vector<bool> common_lines;  // which were read at once
    } cases[] = {
        {{writer, DumpLine("000020", pairs, "")}, {true, true}},
        {{DumpLine("0000a0", lower)}, {true}},
        {{DumpLine("000030", hyphens)}, {true}},
        {{DumpLine("4", pairs), DumpLine("00000050", pairs)}, {true, true}},
        {{DumpLine("000000060", pairs)}, {false}},  // nine digits: more than an address's eight
        {{DumpLine("00 0070", pairs)}, {false}},
        {{DumpLine("FFFFFFF8", pairs)}, {true}},  // 8 bytes below 0, dropped
        {{DumpLine("80000000", pairs)}, {true}},  // below 0 all of it
        {{"000080: -" + pairs}, {false}},         // a hyphen for the second blank
        {{DumpLine("000090", underscore)}, {false}},
        {{DumpLine("0000A0", not_digit)}, {false}},
        {{DumpLine("0000B0", pairs, " 10")}, {false}},  // a seventeenth byte
        {{DumpLine("0000B0", pairs, "-1")}, {false}},
        {{DumpLine("0000C0", pairs, "  10")}, {true}},  // characters that read as 10
        {{DumpLine("0000D0", pairs, " ")}, {true}},
        {{"no colon", "10: 0001020304", writer}, {false, false, true}},
        {{padded(LineObserver::kShownChars - 1)}, {true}},
        {{padded(LineObserver::kShownChars)}, {false}},  // the reader shows only its start
        {{padded(LineObserver::kShownChars + 40)}, {false}},
        {{DumpLine("1FFFF0", pairs)}, {true}},
        {{writer, DumpLine("1FFFF8", pairs)}, {true}},  // the last reaches past the image: refused
    };
    testing::OnBothPaths([&] {
        for (const Case& c : cases) {
            const DumpRead whole = ReadDump(c.lines, true);
            const std::vector<std::uint8_t> image(MemoryImage().begin(), MemoryImage().end());
            const DumpRead sifted = ReadDump(c.lines, false);
            EXPECT_EQ(whole.told, sifted.told) << c.lines.back();
            EXPECT_EQ(whole.refusal, sifted.refusal) << c.lines.back();
            EXPECT_EQ(whole.common_lines, c.common_lines) << c.lines.back();
            EXPECT_TRUE(std::none_of(sifted.common_lines.begin(), sifted.common_lines.end(),
                                     [](bool common) { return common; }));
            EXPECT_TRUE(std::equal(image.begin(), image.end(), MemoryImage().begin()))
                << c.lines.back();
        }
    });
}

// What DecodeWriterLine makes of a line on the vector path and on its plain twin: whether it is
// the writer's line, and then its address and bytes.
struct WriterLine {
    bool is = false;
    std::uint32_t address = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const WriterLine&) const = default;
};

WriterLine DecodeOnePath(std::string_view line, bool plain) {
    std::optional<PlainPathsScope> scope;
    if (plain) scope.emplace();
    WriterLine decoded;
    std::uint8_t bytes[hex_dump::kLineBytes];
    decoded.is = hex_dump::DecodeWriterLine(line, decoded.address, bytes);
    if (decoded.is) decoded.bytes.assign(bytes, bytes + hex_dump::kLineBytes);
    return decoded;
}

// Every character value in every place of writer's lines with addresses of one to eight digits
// and with what may follow the pairs: both paths take the same lines as the writer's, with the
// same address and bytes. The characters a strict reading gives are held to by the test above.
TEST(LineObserver, DecodeWriterLineIsTheSameOnBothPaths) {
    if (!kSse2Build) GTEST_SKIP() << "this build has no SSE2: DecodeWriterLine has one path only";
    const std::string pairs = "00 11 22 33 44 55 66 77-88 99 aa BB cC Dd EE FF";
    const std::vector<std::string> lines = {
        DumpLine("4", pairs),
        DumpLine("000010", pairs),
        DumpLine("1234abcD", pairs),
        DumpLine("000020", pairs, ""),
        DumpLine("000030", pairs, " 1"),
        DumpLine("000040", pairs, "-A0"),
    };
    std::size_t taken = 0, not_taken = 0;
    for (const std::string& line : lines) {
        for (std::size_t place = 0; place < line.size(); ++place) {
            for (int code = 0; code < 256; ++code) {
                std::string changed = line;
                changed[place] = static_cast<char>(code);
                const WriterLine vector = DecodeOnePath(changed, false);
                ASSERT_EQ(vector, DecodeOnePath(changed, true)) << "'" << changed << "'";
                ++(vector.is ? taken : not_taken);
            }
        }
        // Shortened to every length, down to nothing.
        for (std::size_t length = 0; length < line.size(); ++length) {
            const std::string cut = line.substr(0, length);
            ASSERT_EQ(DecodeOnePath(cut, false), DecodeOnePath(cut, true)) << "'" << cut << "'";
        }
    }
    EXPECT_GT(taken, 0u);
    EXPECT_GT(not_taken, 0u);
}

// A writer's line that turns out to go on in a further piece (past a refill of the input's
// buffer, or after a CR that is dropped) is not the line whole: it is told as read in pieces.
TEST(LineObserver, AWriterLineThatGoesOnIsNotToldAsWhole) {
    const std::string start = DumpLine("000010", "00 11 22 33 44 55 66 77-88 99 AA BB CC DD EE FF");
    for (const std::string& more : {std::string("  ..."), std::string(" 10")}) {
        HexDumpReader reader(MemoryImage());
        Recorder recorder;
        reader.Watch(&recorder);
        reader.Take(start);
        reader.Take(more);
        reader.FinishLine();
        const DumpRead sifted = ReadDump({start + more}, false);
        EXPECT_EQ(recorder.lines, sifted.told) << more;
        EXPECT_EQ(recorder.common_lines, std::vector<bool>{false}) << more;
    }
}

}  // namespace
}  // namespace binquelm
