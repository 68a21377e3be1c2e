#include "io/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "io/io_error.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::TempDir;
using testing::WriteFile;

std::vector<std::string> LinesOf(const std::string& path) {
    TextInputFile input(path);
    std::vector<std::string> lines;
    std::string_view line;
    while (input.ReadLine(line))
        lines.emplace_back(line);
    EXPECT_TRUE(line.empty());
    EXPECT_FALSE(input.ReadLine(line));  // stays ended
    input.Close();
    return lines;
}

struct TextRulesCase {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
};

void PrintTo(const TextRulesCase& c, std::ostream* os) {
    *os << c.name;
}

class TextInputRules : public ::testing::TestWithParam<TextRulesCase> {};

TEST_P(TextInputRules, SplitLinesAsDescribed) {
    TempDir dir;
    WriteFile(dir / "in.txt", GetParam().content);
    EXPECT_EQ(LinesOf(dir / "in.txt"), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextInputRules,
    ::testing::Values(TextRulesCase{"Empty", "", {}}, TextRulesCase{"Lf", "ab\ncd\n", {"ab", "cd"}},
                      TextRulesCase{"CrLf", "ab\r\ncd\r\n", {"ab", "cd"}},
                      TextRulesCase{"NoFinalBreak", "ab\ncd", {"ab", "cd"}},
                      TextRulesCase{"EmptyLines", "\n\nab\n\n", {"", "", "ab", ""}},
                      TextRulesCase{"LoneCrDropped", "a\rb\r\nc\r", {"ab", "c"}},
                      TextRulesCase{"CrCrLf", "a\r\r\nb\n", {"a", "b"}},
                      TextRulesCase{"LoneCrAsOnlyContent", "\r", {""}},
                      TextRulesCase{"CtrlZAtStartEndsText",
                                    "ab\n\x1A"
                                    "cd\nef\n",
                                    {"ab"}},
                      TextRulesCase{"CtrlZFirstByte",
                                    "\x1A"
                                    "ab\n",
                                    {}},
                      TextRulesCase{"CtrlZInsideEndsLine",
                                    "ab\x1A"
                                    "cd\nef\n",
                                    {"ab", "ef"}},
                      TextRulesCase{"SecondCtrlZEndsText",
                                    "ab\x1A"
                                    "c\x1A"
                                    "d\nef\n",
                                    {"ab"}},
                      TextRulesCase{"CtrlZInsideLastLine",
                                    "ab\x1A"
                                    "cd",
                                    {"ab"}},
                      // A dropped CR is a byte of its line, so a Ctrl-Z after it is inside it.
                      TextRulesCase{"CtrlZAfterDroppedCr",
                                    "ab\r\x1A"
                                    "cd\nef\n",
                                    {"ab", "ef"}},
                      TextRulesCase{"CtrlZAfterLoneCrAtLineStart",
                                    "\r\x1A"
                                    "cd\nef\n",
                                    {"", "ef"}},
                      TextRulesCase{"HighBytesKept", "\xC0\xFF\x7F\n", {"\xC0\xFF\x7F"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextInputFile, ReadsLinesLongerThanItsBuffer) {
    TempDir dir;
    const std::string long_line(3 * TextInputFile::kBufferSize + 17, 'x');
    const std::string with_cr = std::string(TextInputFile::kBufferSize - 1, 'y') + "\r\n";
    WriteFile(dir / "in.txt", long_line + "\n" + with_cr + "z");
    const auto lines = LinesOf(dir / "in.txt");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], long_line);
    EXPECT_EQ(lines[1], std::string(TextInputFile::kBufferSize - 1, 'y'));
    EXPECT_EQ(lines[2], "z");
}

TEST(TextInputFile, CrLfSplitAcrossBufferRefill) {
    TempDir dir;
    // The CR is the buffer's last byte and its LF the first byte of the next read.
    const std::string first(TextInputFile::kBufferSize - 1, 'a');
    WriteFile(dir / "in.txt", first + "\r\nb\n");
    EXPECT_EQ(LinesOf(dir / "in.txt"), (std::vector<std::string>{first, "b"}));
}

TEST(TextInputFile, CtrlZFirstInARefillEndsOnlyItsLine) {
    TempDir dir;
    // The line fills the buffer, so its Ctrl-Z is the first byte of the next read.
    const std::string first(TextInputFile::kBufferSize, 'a');
    WriteFile(dir / "in.txt", first + "\x1A" + "dropped\nb\n");
    EXPECT_EQ(LinesOf(dir / "in.txt"), (std::vector<std::string>{first, "b"}));
}

TEST(TextOutputFile, EndsLinesInCrLfAndKeepsOrderAcrossFlushes) {
    TempDir dir;
    WriteFile(dir / "in", "");
    BinaryInputFile input(dir / "in");
    TextOutputFile output(dir / "out", input.Identity());
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string line = "line " + std::to_string(i) + std::string(i % 40, '.');
        output.WriteLine(line);
        expected += line + "\r\n";
    }
    const std::string huge(TextOutputFile::kBufferSize + 5, 'h');
    output.WriteLine(huge);
    expected += huge + "\r\n";
    output.Close();
    EXPECT_EQ(testing::ReadText(dir / "out"), expected);
}

int OpenInputFailure(const std::string& path) {
    try {
        BinaryInputFile input(path);
        return 0;
    } catch (const IoError& error) {
        return error.code();
    }
}

int CreateOutputFailure(const std::string& path, FileIdentity input = {}) {
    try {
        TextOutputFile output(path, input);
        output.Close();
        return 0;
    } catch (const IoError& error) {
        return error.code();
    }
}

TEST(FileErrors, OpeningAndCreatingGiveWindowsCodes) {
    TempDir dir;
    EXPECT_EQ(OpenInputFailure(dir / "missing"), io_code::kFileNotFound);
    EXPECT_EQ(OpenInputFailure(dir / "no-folder/missing"), io_code::kInvalidFilename);
    EXPECT_EQ(CreateOutputFailure(dir / "no-folder/out"), io_code::kInvalidFilename);
    EXPECT_EQ(CreateOutputFailure(dir.path().string()), io_code::kAccessDenied);  // a directory
#if !defined(_WIN32)  // too long a name is 206 on Windows, and Wine answers otherwise
    EXPECT_EQ(CreateOutputFailure(dir / std::string(300, 'n')), io_code::kInvalidFilename);
#endif
    WriteFile(dir / "file", "x");
    EXPECT_EQ(CreateOutputFailure(dir / "file/out"), io_code::kInvalidFilename);
}

TEST(FileErrors, DiskFullSurfacesAtClosing) {
    SKIP_UNLESS_POSIX("no device that is always full");
    TempDir dir;
    WriteFile(dir / "in", "");
    BinaryInputFile input(dir / "in");
    TextOutputFile output("/dev/full", input.Identity());
    output.WriteLine("small enough to stay in the buffer");
    try {
        output.Close();
        FAIL() << "closing /dev/full succeeded";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), io_code::kDiskFull);
        EXPECT_STREQ(error.what(), "I/O error 112");
    }
}

TEST(FileErrors, BinaryOutputToAFullDisk) {
    SKIP_UNLESS_POSIX("no device that is always full");
    TempDir dir;
    BinaryOutputFile output("/dev/full", {});
    const std::uint8_t byte = 0;
    try {
        output.Write({&byte, 1});
        FAIL() << "writing to /dev/full succeeded";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), io_code::kDiskFull);
    }
}

TEST(FileErrors, OutputThatIsTheInputIsRefusedBeforeTruncation) {
    TempDir dir;
    const std::string input_path = dir / "in.bin";
    WriteFile(input_path, "precious");
    std::filesystem::create_hard_link(testing::FilePath(input_path),
                                      testing::FilePath(dir / "hard"));
    std::filesystem::create_directory(testing::FilePath(dir / "sub"));
    std::vector<std::string> aliases = {input_path, dir / "hard", dir / "sub/../in.bin"};
#if !defined(_WIN32)  // making a symbolic link takes a privilege on Windows
    std::filesystem::create_symlink(input_path, dir / "soft");
    aliases.push_back(dir / "soft");
#endif
    BinaryInputFile input(input_path);
    for (const std::string& alias : aliases) {
        EXPECT_EQ(CreateOutputFailure(alias, input.Identity()), io_code::kSharingViolation)
            << alias;
        EXPECT_EQ(testing::ReadText(input_path), "precious");
    }
}

TEST(BinaryInputFile, ReadsBlocksUpToItsSize) {
    TempDir dir;
    WriteFile(dir / "in", std::string(100, 'q'));
    BinaryInputFile input(dir / "in");
    EXPECT_EQ(input.Size(), 100u);
    std::uint8_t buffer[64];
    EXPECT_EQ(input.Read(buffer, sizeof buffer), 64u);
    EXPECT_FALSE(input.AtEnd());
    EXPECT_EQ(input.Read(buffer, sizeof buffer), 36u);
    EXPECT_TRUE(input.AtEnd());
}

TEST(BinaryInputFile, AFileThatShrinksWhileReadFails) {
    SKIP_UNLESS_POSIX("Windows lets no other program change an input while it is read");
    TempDir dir;
    WriteFile(dir / "in", std::string(100, 'q'));
    BinaryInputFile input(dir / "in");
    std::filesystem::resize_file(dir / "in", 10);
    std::uint8_t buffer[64];
    try {
        input.Read(buffer, sizeof buffer);
        FAIL() << "a shrunken file read as if whole";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), io_code::kReadBeyondEnd);
        EXPECT_STREQ(error.what(), "Read beyond end of file");
    }
}

TEST(InputFileExists, DirectoriesAndMissingFilesAreNotInputs) {
    TempDir dir;
#if !defined(_WIN32)              // not characters of a Windows file name
    WriteFile(dir / "a*b?", "");  // wildcard characters are just characters
    EXPECT_TRUE(InputFileExists(dir / "a*b?"));
    EXPECT_FALSE(InputFileExists(dir / "a*"));
#endif
    EXPECT_FALSE(InputFileExists(dir.path().string()));
    EXPECT_FALSE(InputFileExists(dir / "missing"));
    EXPECT_FALSE(InputFileExists(""));
}

struct ErrorTextCase {
    int code;
    const char* text;
};

TEST(IoErrorText, NamesTheKnownCodesAndNumbersTheRest) {
    for (const auto& [code, text] :
         {ErrorTextCase{2, "File not found"}, ErrorTextCase{3, "Invalid filename"},
          ErrorTextCase{4, "Too many open files"}, ErrorTextCase{5, "File access denied"},
          ErrorTextCase{100, "Read beyond end of file"}, ErrorTextCase{101, "Disk full"},
          ErrorTextCase{106, "Invalid numeric input"}, ErrorTextCase{32, "I/O error 32"},
          ErrorTextCase{112, "I/O error 112"}}) {
        EXPECT_EQ(IoErrorText(code), text);
    }
}

TEST(ErrorBoxText, AddsAFullStopAfterCharactersThatSortAfterIt) {
    EXPECT_EQ(ErrorBoxText("I/O error 32"), "I/O error 32.");
    EXPECT_EQ(ErrorBoxText("File not found"), "File not found.");
    EXPECT_EQ(ErrorBoxText("Done."), "Done.");
    EXPECT_EQ(ErrorBoxText("Oops!"), "Oops!");
    EXPECT_EQ(ErrorBoxText("(x)"), "(x)");
    EXPECT_EQ(ErrorBoxText("trailing "), "trailing ");
    EXPECT_EQ(ErrorBoxText("path/"), "path/.");
}

}  // namespace
}  // namespace binquelm
