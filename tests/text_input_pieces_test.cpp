// Reading a line's start only, or a line in pieces, gives what reading it whole gives, with the
// same line breaks, CR and Ctrl-Z rules, whatever the buffer and however long the line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/file_io.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::TempDir;
using testing::WriteFile;

std::vector<std::string> WholeLines(const std::string& path, std::size_t buffer_size) {
    TextInputFile input(path, buffer_size);
    std::vector<std::string> lines;
    std::string_view line;
    while (input.ReadLine(line))
        lines.emplace_back(line);
    return lines;
}

std::vector<std::string> LineStarts(const std::string& path, std::size_t buffer_size,
                                    std::size_t max_chars) {
    TextInputFile input(path, buffer_size);
    std::vector<std::string> lines;
    std::string_view line;
    while (input.ReadLine(line, max_chars)) {
        EXPECT_LE(line.size(), max_chars);
        lines.emplace_back(line);
    }
    EXPECT_FALSE(input.ReadLine(line, max_chars));  // stays ended
    return lines;
}

// Keeps the pieces it is handed, up to a number of characters, then wants no more.
class PieceCollector final : public LineSink {
  public:
    explicit PieceCollector(std::size_t max_chars) : max_chars_(max_chars) {}

    bool Take(std::string_view piece) override {
        EXPECT_FALSE(piece.empty());
        EXPECT_LT(line.size(), max_chars_) << "handed a piece after asking for no more";
        line.append(piece);
        ++pieces;
        return line.size() < max_chars_;
    }

    std::string line;
    std::size_t pieces = 0;

  private:
    std::size_t max_chars_;
};

// Each line as the collector kept it: the first pieces up to max_chars, possibly a little more
// of the last piece taken.
std::vector<std::string> LinesInPieces(const std::string& path, std::size_t buffer_size,
                                       std::size_t max_chars) {
    TextInputFile input(path, buffer_size);
    std::vector<std::string> lines;
    for (PieceCollector sink(max_chars); input.ReadLine(sink); sink = PieceCollector(max_chars))
        lines.push_back(sink.line);
    PieceCollector after_end(max_chars);
    EXPECT_FALSE(input.ReadLine(after_end));
    EXPECT_EQ(after_end.pieces, 0u);
    return lines;
}

const std::string kTexts[] = {
    "",
    "ab\ncd\n",
    "ab\r\ncd\r\n",
    "ab\ncd",
    "\n\nab\n\n",
    "a\rb\r\nc\r",
    "a\r\r\nb\n",
    "\r",
    "ab\n\x1A"
    "cd\nef\n",
    "\x1A"
    "ab\n",
    "ab\x1A"
    "cd\nef\n",
    "ab\x1A"
    "c\x1A"
    "d\nef\n",
    "ab\x1A"
    "cd",
    "\xC0\xFF\x7F\t\x01\n",
    // Lines longer than the limits below, with CRs to drop and Ctrl-Z in the part not kept.
    ":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n",
    "0123456789\rABCDEF\r0123456789ABCDEF0123456789\r\nnext\r\n",
    "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF\x1A"
    "dropped\nkept\n",
    "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF\x1A"
    "dropped\x1A"
    "ends\nnever read\n",
    "short\r\n0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF\r",
    // A Ctrl-Z right after a dropped CR, or as the first byte of a refill (at 16 and 21 for the
    // buffers below), lies inside its line: it ends the line, not the text.
    "ab\r\x1A"
    "cd\nef\n",
    "\r\x1A"
    "cd\nef\n",
    "0123456789ABCDEF\x1A"
    "dropped\nkept\n",
    "0123456789ABCDEF01234\x1A"
    "dropped\nkept\n",
    "0123456789ABCDE\r\x1A"
    "dropped\nkept\n",
    "0123456789ABCDEF01234\r\x1A"
    "dropped\nkept\n",
};

constexpr std::size_t kBufferSizes[] = {1, 2, 3, 7, 16, TextInputFile::kBufferSize};

// Lines read whole do not depend on the buffer: every size gives what the full buffer gives.
TEST(TextInputWholeLines, AreTheSameForEveryBufferSize) {
    TempDir dir;
    for (const std::string& text : kTexts) {
        WriteFile(dir / "in.txt", text);
        const auto whole = WholeLines(dir / "in.txt", TextInputFile::kBufferSize);
        for (std::size_t buffer_size : kBufferSizes) {
            EXPECT_EQ(WholeLines(dir / "in.txt", buffer_size), whole)
                << ::testing::PrintToString(text) << " buffer " << buffer_size;
        }
    }
}

// The lines read whole with the full buffer are what the shorter ways are held to, so that a fault
// that shows only with small buffers cannot hide by showing in both ways alike.
TEST(TextInputLineStarts, AreTheWholeLinesCutShort) {
    TempDir dir;
    for (const std::string& text : kTexts) {
        WriteFile(dir / "in.txt", text);
        const auto whole = WholeLines(dir / "in.txt", TextInputFile::kBufferSize);
        for (std::size_t buffer_size : kBufferSizes) {
            for (std::size_t max_chars : {0, 1, 2, 9, 41, 1000}) {
                std::vector<std::string> cut;
                for (const auto& line : whole)
                    cut.push_back(line.substr(0, max_chars));
                EXPECT_EQ(LineStarts(dir / "in.txt", buffer_size, max_chars), cut)
                    << ::testing::PrintToString(text) << " buffer " << buffer_size << " max "
                    << max_chars;
            }
        }
    }
}

TEST(TextInputLinePieces, MakeTheWholeLinesUpToWhereTheSinkStops) {
    TempDir dir;
    for (const std::string& text : kTexts) {
        WriteFile(dir / "in.txt", text);
        const auto whole = WholeLines(dir / "in.txt", TextInputFile::kBufferSize);
        for (std::size_t buffer_size : kBufferSizes) {
            for (std::size_t max_chars :
                 std::initializer_list<std::size_t>{1, 2, 9, 41, SIZE_MAX}) {
                const auto pieces = LinesInPieces(dir / "in.txt", buffer_size, max_chars);
                ASSERT_EQ(pieces.size(), whole.size())
                    << ::testing::PrintToString(text) << " buffer " << buffer_size;
                for (std::size_t i = 0; i < whole.size(); ++i) {
                    const std::size_t kept = std::min(max_chars, whole[i].size());
                    EXPECT_EQ(pieces[i].substr(0, kept), whole[i].substr(0, kept));
                    EXPECT_TRUE(whole[i].starts_with(pieces[i]));  // never more than the line
                }
            }
        }
    }
}

// The rest of a line past its start, handed to a sink: the start and the rest make the line.
TEST(TextInputLineStarts, HandTheirRestToASink) {
    TempDir dir;
    for (const std::string& text : kTexts) {
        WriteFile(dir / "in.txt", text);
        const auto whole = WholeLines(dir / "in.txt", TextInputFile::kBufferSize);
        for (std::size_t buffer_size : kBufferSizes) {
            for (std::size_t max_chars : {0, 1, 2, 9, 41}) {
                TextInputFile input(dir / "in.txt", buffer_size);
                std::string_view line;
                for (const auto& expected : whole) {
                    PieceCollector rest(SIZE_MAX);
                    ASSERT_TRUE(input.ReadLine(line, max_chars, &rest));
                    EXPECT_EQ(std::string(line) + rest.line, expected)
                        << ::testing::PrintToString(text) << " buffer " << buffer_size << " max "
                        << max_chars;
                }
                PieceCollector rest(SIZE_MAX);
                EXPECT_FALSE(input.ReadLine(line, max_chars, &rest));
                EXPECT_EQ(rest.pieces, 0u);
            }
        }
    }
}

// An input whose start was read to tell what it is gives the lines of the whole text, however
// much of it the start was and wherever it ends in a line.
TEST(TextInputWholeLines, AreTheSameAfterAStartReadBefore) {
    TempDir dir;
    for (const std::string& text : kTexts) {
        WriteFile(dir / "in.txt", text);
        const auto whole = WholeLines(dir / "in.txt", TextInputFile::kBufferSize);
        for (std::size_t buffer_size : kBufferSizes) {
            for (std::size_t head = 0; head <= text.size() + 1; ++head) {
                TextInputFile input(StartInput(NativeFile::OpenInput(dir / "in.txt"), head),
                                    buffer_size);
                std::vector<std::string> lines;
                std::string_view line;
                while (input.ReadLine(line))
                    lines.emplace_back(line);
                EXPECT_EQ(lines, whole) << ::testing::PrintToString(text) << " buffer "
                                        << buffer_size << " start " << head;
            }
        }
    }
}

// A line of several MiB: its start, its pieces and the lines after it come out as read whole.
TEST(TextInputLinePieces, AVeryLongLine) {
    TempDir dir;
    std::string long_line;
    for (int i = 0; long_line.size() < 6 * 1024 * 1024; ++i)
        long_line += "0123456789ABCDEF"[i % 16];
    const std::string text = "first\r\n" + long_line + "\r\nafter\x1A" + long_line + "\nlast";
    WriteFile(dir / "in.txt", text);
    const std::vector<std::string> whole = {"first", long_line, "after", "last"};
    ASSERT_EQ(WholeLines(dir / "in.txt", TextInputFile::kBufferSize), whole);
    EXPECT_EQ(LineStarts(dir / "in.txt", TextInputFile::kBufferSize, 41),
              (std::vector<std::string>{"first", long_line.substr(0, 41), "after", "last"}));
    EXPECT_EQ(LinesInPieces(dir / "in.txt", TextInputFile::kBufferSize, SIZE_MAX), whole);

    TextInputFile input(dir / "in.txt");
    PieceCollector sink(SIZE_MAX);
    ASSERT_TRUE(input.ReadLine(sink));
    sink = PieceCollector(SIZE_MAX);
    ASSERT_TRUE(input.ReadLine(sink));
    EXPECT_GT(sink.pieces, long_line.size() / TextInputFile::kBufferSize);  // a buffer at a time
}

}  // namespace
}  // namespace binquelm
