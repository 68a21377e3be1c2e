// What a hex dump line reads as, worked out by hand: the line held whole (DecodeLine), sifted in
// pieces of any size (SiftedLine), and gathered from the pieces the input hands over (LinePieces)
// must all give it, the dump writer's own line aside, which only a line held whole is found to be.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hex_codec.h"
#include "base/hex_text.h"
#include "formats/hex_dump/reader.h"

namespace binquelm::hex_dump {

void PrintTo(const DecodedLine& line, std::ostream* os) {
    *os << (line.as == ParsedLine::As::kData ? "data" : "skipped") << ", colon " << line.has_colon
        << ", address " << line.address << ", bytes";
    for (const std::uint8_t byte : line.bytes)
        *os << ' ' << ByteText(byte);
    *os << ", common line " << line.common_line;
}

namespace {

using As = ParsedLine::As;

// A data line at address whose bytes are the pairs of digits in `bytes` ("41 42"), then 00s.
DecodedLine Data(std::int32_t address, std::string_view bytes, bool common_line = false) {
    DecodedLine line{As::kData, true, address, {}, common_line};
    std::size_t k = 0;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 3)
        line.bytes[k++] = static_cast<std::uint8_t>(HexToInt(bytes.substr(at, 2)));
    return line;
}

DecodedLine Skipped(bool has_colon) {
    return {As::kSkipped, has_colon, 0, {}, false};
}

std::string Repeated(std::string_view unit, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

const std::string kPairs = "00 11 22 33 44 55 66 77-88 99 AA BB CC DD EE FF";
const std::string kPairBytes = "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF";

const struct Case {
    const char* name;
    std::string line;
    DecodedLine read;
} kCases[] = {
    // The dump writer's own lines.
    {"a full line of the writer",
     "000000:  48 65 6C 6C 6F 2C 20 77-6F 72 6C 64 21 00 01 02   Hello, world!...",
     Data(0, "48 65 6C 6C 6F 2C 20 77 6F 72 6C 64 21 00 01 02", true)},
    {"the writer's line, lower case",
     "0000a0:  " + std::string("00 11 22 33 44 55 66 77-88 99 aa bb cc dd ee ff"),
     Data(0xA0, kPairBytes, true)},
    {"hyphens for every blank between the pairs",
     "000030:  00-11-22-33-44-55-66-77-88-99-AA-BB-CC-DD-EE-FF", Data(0x30, kPairBytes, true)},
    {"an address of one digit", "4:  " + kPairs, Data(4, kPairBytes, true)},
    {"an address of eight digits, negative", "FFFFFFF8:  " + kPairs, Data(-8, kPairBytes, true)},
    {"characters that read as a byte", "0000C0:  " + kPairs + "  10", Data(0xC0, kPairBytes, true)},
    // The sifting goes on into the character column of a short line.
    {"a short last line", "000010:  41 42 43 44 45 46 47 48-49 4A                     ABCDEFGHIJ",
     Data(0x10, "41 42 43 44 45 46 47 48 49 4A AB CD EF")},
    {"the dump of Hello, a lone last digit its own value",
     "000000:  48 65 6C 6C 6F                                        Hello",
     Data(0, "48 65 6C 6C 6F 0E")},
    // Near the writer's layout: sifted all the same.
    {"nine address digits wrap", "000000060:  " + kPairs, Data(0x60, kPairBytes)},
    {"a blank in the address", "00 0070:  " + kPairs, Data(0x70, kPairBytes)},
    {"a hyphen for the second blank", "000080: -" + kPairs, Data(0x80, kPairBytes)},
    {"a seventeenth byte", "0000B0:  " + kPairs + " 10", Data(0xB0, kPairBytes)},
    {"a letter among the pairs", "0000D0:  00 11 22 33 44 55 66 77-88 99 AA BB CC DD EE FG",
     Data(0xD0, "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE 0F")},
    // Other texts of the form "address: bytes".
    {"bytes without separators", "000010:4142", Data(0x10, "41 42")},
    {"only an address and a colon", "000000:", Data(0, "")},
    {"the address from the letters of words", "Address: 41 42", Data(0xADDE, "41 42")},
    {"lower case", "000010: 4a 4b", Data(0x10, "4A 4B")},
    {"a lone last digit", "10: 123", Data(0x10, "12 03")},
    {"a further colon is the digit -1", "000000: 41:42", Data(0, "41 F4 02")},
    {"a lone last colon", "000000: 41:", Data(0, "41 FF")},
    {"a colon in the address's place", "12:34:56", Data(0x12, "34 F5 06")},
    {"only the 32 characters after the colon", "000000: " + std::string(32, '1') + " 22 33",
     Data(0, "11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11")},
    {"nine digits wrap", "100000010: 41", Data(0x10, "41")},
    {"the largest address", "7FFFFFF8: 41", Data(0x7FFFFFF8, "41")},
    {"negative from 80000000 on", "80000000: 42", Data(INT32_MIN, "42")},
    // Lines that store nothing.
    {"an empty line", "", Skipped(false)},
    {"no colon", "41 42 43", Skipped(false)},
    {"no digit before the colon", ": 41", Skipped(true)},
    {"a hyphen before the colon", "-: 41", Skipped(true)},
    {"a word without digits before the colon", "xyz:41", Skipped(true)},
    // Lines of any length.
    {"a line longer than what is shown", "20: " + std::string(400, 'x'), Data(0x20, "")},
    {"the writer's line running on", "000010:  " + kPairs + "   " + std::string(300, '.'),
     Data(0x10, kPairBytes, true)},
    {"a MiB of address digits, the last eight counting",
     Repeated("0123456789ABCDEF", 65536) + "00000010: 41 42", Data(0x10, "41 42")},
    {"a MiB of other characters among the bytes",
     "00010" + std::string(1 << 20, ' ') + "0:" + Repeated(" . ", 1 << 20) + "4-1 42",
     Data(0x100, "41 42")},
    {"a MiB after the bytes", "000000:  " + Repeated("12 ", 16) + Repeated("AB:", 1 << 20),
     Data(0, "12 12 12 12 12 12 12 12 12 12 12 12 12 12 12 12")},
    {"a MiB without a colon", Repeated("ghij", 1 << 18), Skipped(false)},
};

DecodedLine Sifted(DecodedLine line) {
    line.common_line = false;
    return line;
}

// The line sifted in pieces of `size`, as far as sifting wants them.
DecodedLine SiftInPieces(std::string_view line, std::size_t size) {
    SiftedLine sifted;
    for (std::size_t at = 0; at < line.size(); at += size) {
        if (!sifted.Take(line.substr(at, size))) break;
    }
    return sifted.Decode();
}

TEST(DumpLineDecoding, ALineHeldWholeReadsAsWorkedOut) {
    for (const Case& c : kCases)
        EXPECT_EQ(DecodeLine(c.line), c.read) << c.name;
}

TEST(DumpLineDecoding, ALineSiftedInPiecesOfAnySizeReadsTheSame) {
    for (const Case& c : kCases) {
        for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                       std::size_t{16}, std::size_t{77}, c.line.size() + 1})
            EXPECT_EQ(SiftInPieces(c.line, size), Sifted(c.read))
                << c.name << ", pieces of " << size;
    }
}

// The pieces gathered: a line in one piece shorter than what is shown is held whole, and found
// to be the dump writer's own; a longer one, or one in several pieces, is sifted.
TEST(DumpLineDecoding, LinePiecesHoldAShortLineWholeAndSiftTheRest) {
    for (const Case& c : kCases) {
        const std::string_view line = c.line;
        const std::string_view shown = line.substr(0, LineObserver::kShownChars);
        LinePieces pieces;
        if (!line.empty()) pieces.Take(line, nullptr);
        EXPECT_EQ(pieces.Decode(),
                  line.size() < LineObserver::kShownChars ? c.read : Sifted(c.read))
            << c.name;
        EXPECT_EQ(pieces.shown(), shown) << c.name;
        pieces.Clear();

        bool wanted = true;
        for (std::size_t at = 0; at < line.size() && wanted; at += 5)
            wanted = pieces.Take(line.substr(at, 5), nullptr);
        EXPECT_EQ(pieces.Decode(), line.size() <= 5 ? c.read : Sifted(c.read)) << c.name;
        EXPECT_EQ(pieces.shown(), shown) << c.name;
        pieces.Clear();
    }
}

TEST(DumpLineDecoding, TellsTheObserverWhatWasStored) {
    const DecodedLine data = Data(-8, kPairBytes, true);
    const ParsedLine told = data.Told(7, "the start");
    EXPECT_EQ(told.number, 7u);
    EXPECT_EQ(told.as, As::kData);
    EXPECT_EQ(told.text, "the start");
    EXPECT_EQ(told.count, 16);
    EXPECT_TRUE(told.has_colon);
    EXPECT_EQ(told.address, -8);
    EXPECT_TRUE(
        std::equal(told.bytes.begin(), told.bytes.end(), data.bytes.begin(), data.bytes.end()));
    EXPECT_TRUE(told.common_line);

    const ParsedLine skipped = Skipped(true).Told(8, ": 41");
    EXPECT_EQ(skipped.as, As::kSkipped);
    EXPECT_EQ(skipped.count, 0);
    EXPECT_TRUE(skipped.has_colon);
    EXPECT_EQ(skipped.address, 0);
    EXPECT_TRUE(skipped.bytes.empty());
    EXPECT_FALSE(skipped.common_line);
}

}  // namespace
}  // namespace binquelm::hex_dump
