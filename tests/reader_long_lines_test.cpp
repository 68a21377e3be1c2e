// The readers keep only the part of a line they look at (a Quelm hex record's first characters,
// a dump line sifted as it comes), so a line of any length costs no memory. These tests hold
// them to what reading each line whole gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "base/hex_codec.h"
#include "formats/hex_dump/reader.h"
#include "formats/quelm_hex/reader.h"
#include "image/memory_image.h"
#include "io/file_io.h"
#include "io/io_error.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;

// What reading a text gave: the output bytes, or the refusal.
struct Read {
    Bytes output;
    std::string failure;
    std::uint64_t lines = 0;
    bool operator==(const Read&) const = default;
};

void PrintTo(const Read& read, std::ostream* os) {
    *os << read.output.size() << " bytes, " << read.lines << " lines, failure \"" << read.failure
        << "\"";
}

std::size_t OutputLength(const QuelmHexReader& reader) {
    return reader.OutputLength();
}
std::size_t OutputLength(const HexDumpReader& reader) {
    return reader.extent();
}

// Feeds each line to the reader through `read_line`, as a converter would.
template <typename Reader, typename ReadLine>
Read ReadLines(std::size_t count, ReadLine read_line) {
    Reader reader(MemoryImage());
    Read read;
    try {
        for (std::size_t i = 0; i < count; ++i)
            read_line(reader, i);
        const auto image = MemoryImage();
        read.output.assign(image.begin(), image.begin() + OutputLength(reader));
    } catch (const ConversionError& error) {
        read.failure = error.what();
    }
    read.lines = reader.lines();
    return read;
}

std::string RandomLine(std::mt19937& random, std::string_view head, std::size_t max_length,
                       std::string_view alphabet) {
    std::string line(head);
    const std::size_t length = random() % (max_length + 1);
    while (line.size() < length)
        line += alphabet[random() % alphabet.size()];
    return line;
}

std::string HexDigitsOf(std::mt19937& random, std::size_t count) {
    static constexpr std::string_view kDigits = "0123456789ABCDEFabcdef";
    std::string digits;
    for (std::size_t i = 0; i < count; ++i)
        digits += kDigits[random() % kDigits.size()];
    return digits;
}

// A record of any count, a segment record for the image or an odd line, cut short anywhere or
// running on with anything, so that few lines are refused and most store bytes.
std::string RandomRecordLine(std::mt19937& random) {
    std::string line;
    switch (random() % 8) {
        case 0:
            line =
                ":02000004" + HexDigitsOf(random, 2) + "01"[random() % 2] + HexDigitsOf(random, 1);
            break;
        case 1:
            line = RandomLine(random, ":", 6, "0G:");
            break;
        default:
            line = ":" + (random() % 2 ? "10" : "0" + HexDigitsOf(random, 1)) +
                   HexDigitsOf(random, 4) + "00";
            break;
    }
    line += HexDigitsOf(random, 34) + RandomLine(random, "", 20, "0123456789ABCDEF:G \x80");
    line.resize(random() % (line.size() + 1));
    return line;
}

// No character after the first kCharsRead of a line changes what the Quelm hex reader does.
TEST(QuelmHexReader, LooksAtTheFirstCharactersOfALineOnly) {
    std::mt19937 random(2024);
    int refused = 0;
    for (int round = 0; round < 40; ++round) {
        std::vector<std::string> lines;
        for (int i = 0; i < 500; ++i)
            lines.push_back(RandomRecordLine(random));
        const auto whole = ReadLines<QuelmHexReader>(
            lines.size(), [&](auto& reader, std::size_t i) { reader.ReadLine(lines[i]); });
        const auto starts =
            ReadLines<QuelmHexReader>(lines.size(), [&](auto& reader, std::size_t i) {
                reader.ReadLine(std::string_view(lines[i]).substr(0, QuelmHexReader::kCharsRead));
            });
        ASSERT_EQ(starts, whole) << "round " << round;
        refused += !whole.failure.empty();
    }
    EXPECT_LT(refused, 10);  // most rounds read all their lines
}

// The sifting rules, applied to the whole line as written down, for comparison.
struct SiftedLine {
    std::optional<std::int32_t> address;  // none: the line stores nothing
    std::uint8_t bytes[16] = {};
};

SiftedLine SiftWholeLine(std::string line) {
    SiftedLine result;
    if (line.find(':') == std::string::npos) return result;
    std::string sifted;
    for (char c : line) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == ':' || HexDigits.find(c) != std::string_view::npos) sifted += c;
    }
    const std::size_t colon = sifted.find(':');
    if (colon == 0) return result;
    result.address = HexToInt(std::string_view(sifted).substr(0, colon));
    for (std::size_t k = 0; k < 16; ++k) {
        const std::size_t at = std::min(colon + 1 + 2 * k, sifted.size());
        result.bytes[k] =
            static_cast<std::uint8_t>(HexToInt(std::string_view(sifted).substr(at, 2)));
    }
    return result;
}

// The dump writer's own layout is read in place; anything that strays from it, however little,
// must read as sifting would read it.
TEST(HexDumpReader, LinesNearTheWritersLayoutReadAsSifted) {
    std::mt19937 random(77);
    const std::string layout = "0001F0:  48 65 6C 6C 6F 2C 20 77-6F 72 6C 64 21 00 01 02   Hello";
    const std::string strays = "0123456789ABCDEFabcdef:G -.\x80\t";
    HexDumpReader reader(MemoryImage());
    for (int i = 0; i < 20000; ++i) {
        std::string line = layout;
        const int changes = static_cast<int>(random() % 3);
        for (int c = 0; c < changes; ++c)
            line[7 + random() % (line.size() - 7)] = strays[random() % strays.size()];
        if (random() % 4 == 0) line.erase(7 + random() % (line.size() - 7), 1);
        if (random() % 8 == 0) line.resize(random() % line.size());

        const SiftedLine expected = SiftWholeLine(line);
        const auto image = MemoryImage();
        std::fill(image.begin(), image.begin() + 0x400, 0xFF);
        reader.ReadLine(line);
        const auto stored = std::span(image).subspan(0x1F0, 16);
        if (!expected.address) {
            EXPECT_TRUE(std::all_of(stored.begin(), stored.end(), [](auto b) { return b == 0xFF; }))
                << line;
            continue;
        }
        ASSERT_EQ(*expected.address, 0x1F0) << line;
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), expected.bytes)) << line;
    }
}

// A dump line handed over in pieces, split anywhere, reads as the whole line.
TEST(HexDumpReader, ALineInPiecesReadsAsTheWholeLine) {
    std::mt19937 random(99);
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i) {
        const std::string head = RandomLine(random, "", 12, "0123456789abcdefxyz :");
        lines.push_back(RandomLine(random, head, 120, "0123456789ABCDEFabcdef: -.G"));
    }
    const auto whole = ReadLines<HexDumpReader>(
        lines.size(), [&](auto& reader, std::size_t i) { reader.ReadLine(lines[i]); });
    const auto pieces = ReadLines<HexDumpReader>(lines.size(), [&](auto& reader, std::size_t i) {
        std::string_view rest = lines[i];
        bool wanted = true;
        while (!rest.empty() && wanted) {
            const std::size_t size = 1 + random() % rest.size();
            wanted = reader.Take(rest.substr(0, size));
            rest.remove_prefix(size);
        }
        reader.FinishLine();
    });
    EXPECT_EQ(pieces, whole);
}

// A converter's result on a text, and the result of reading the same text's lines whole.
template <typename Reader>
void ExpectSameAsWholeLines(ConversionDirection direction, const std::string& text) {
    testing::TempDir dir;
    testing::WriteFile(dir / "in.txt", text);
    std::vector<std::string> lines;
    {
        TextInputFile input(dir / "in.txt");
        std::string_view line;
        while (input.ReadLine(line))
            lines.emplace_back(line);
    }
    const auto whole = ReadLines<Reader>(
        lines.size(), [&](auto& reader, std::size_t i) { reader.ReadLine(lines[i]); });

    const auto outcome = testing::Convert(direction, text);
    ASSERT_TRUE(outcome.output);
    EXPECT_EQ(outcome.failure, whole.failure);
    if (whole.failure.empty()) {
        EXPECT_TRUE(*outcome.output == whole.output);
    } else {
        EXPECT_TRUE(outcome.output->empty());
    }
}

std::string Repeated(std::string_view unit, std::size_t size) {
    std::string text;
    while (text.size() < size)
        text += unit;
    text.resize(size);
    return text;
}

constexpr std::size_t kMiB = 1024 * 1024;

TEST(QuelmHexToBin, LinesOfSeveralMiBReadAsWhole) {
    const std::string cases[] = {
        // A record whose data runs on for MiB: its count of bytes is stored, the rest ignored.
        ":020000040001F9\r\n:10001000" + Repeated("0123456789abcdef", 5 * kMiB) + "\r\n",
        // A segment record with MiB of digits after the two that count.
        ":02000004000" + Repeated("3", 3 * kMiB) + "\n:0100000041BE\n",
        // A long line, then records after it; Ctrl-Z in the skipped part ends the line.
        Repeated("7", 4 * kMiB + 3) + "\r\n:05\r\n:0100100041" + Repeated("F", 2 * kMiB) + "\x1A" +
            Repeated("x", kMiB) + "\n:0100200042AD",
        // A second Ctrl-Z in the skipped part ends the text.
        ":0100000041" + Repeated("E", 3 * kMiB) +
            "\x1A"
            "a\x1A"
            "b\n:0100100042AD\n",
        // Binary-looking text without line breaks.
        Repeated(":\x80\x01G0", 6 * kMiB),
        // A refusal on a line after a long one keeps its line number.
        Repeated("0", 3 * kMiB) + "\n:020000040020DA\n:0100000041BE\n",
    };
    for (const auto& text : cases)
        ExpectSameAsWholeLines<QuelmHexReader>(direction::kQuelmHexToBin, text);
}

TEST(StdHexToBin, LinesOfSeveralMiBReadAsWhole) {
    const std::string cases[] = {
        // MiB of address digits before the colon: only the last eight count.
        Repeated("0123456789ABCDEF", 4 * kMiB) + "000010: 41 42\r\n",
        // MiB of other characters around the address and among the bytes.
        Repeated("x-", 3 * kMiB) + "00010" + Repeated(" ", kMiB) +
            "0:" + Repeated(" . ", 2 * kMiB) + "4" + Repeated("-", kMiB) + "1 42\r\n",
        // The bytes' characters found, then MiB more of the line, with digits and colons.
        "000000:  " + Repeated("12 ", 16) + Repeated("AB:", 3 * kMiB) + "\r\n000020: 33\r\n",
        // A line without a colon; a line whose colon has no digit before it.
        Repeated("ghij", 3 * kMiB) + "\n" + Repeated(" ", 2 * kMiB) + ": 41\n000030: 44\n",
        // Ctrl-Z in the part after the bytes: the line ends, and a second one ends the text.
        "000000: " + Repeated("5", 40) + Repeated(" ", kMiB) + "\x1A" + Repeated("y", kMiB) +
            "\n000010: 66" + Repeated("7", 2 * kMiB) +
            "\x1A"
            "q\x1A"
            "\n000020: 77\n",
        // A refusal on a line after a long one keeps its line number.
        Repeated("z", 3 * kMiB) + "\n1FFFF8: 41\n",
    };
    for (const auto& text : cases)
        ExpectSameAsWholeLines<HexDumpReader>(direction::kStdHexToBin, text);
}

}  // namespace
}  // namespace binquelm
