// What the Windows file layer adds to the shared cases: the system's own sharing refuses an
// output that is the input under any spelling Windows allows, and names are UTF-16 at the API.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/io_error.h"
#include "io/native_file.h"
#include "job/conversion_job.h"
#include "test_support.h"
#include "utf16.h"

namespace binquelm {
namespace {

using testing::RecordingStatusLine;
using testing::TempDir;

constexpr ConversionDirection kAllDirections[] = {direction::kBinToStdHex, direction::kStdHexToBin,
                                                  direction::kBinToQuelmHex,
                                                  direction::kQuelmHexToBin};

std::string ShortName(const std::string& path) {
    std::wstring wide;
    EXPECT_TRUE(Utf8ToUtf16(path, wide));
    std::wstring short_name(MAX_PATH, L'\0');
    const DWORD length = ::GetShortPathNameW(wide.c_str(), short_name.data(), MAX_PATH);
    EXPECT_GT(length, 0u);
    short_name.resize(length);
    std::string text;
    EXPECT_TRUE(Utf16ToUtf8(short_name, text));
    return text;
}

std::string WithBackslashes(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string WithSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string UpperCase(std::string path) {
    for (char& c : path)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return path;
}

TEST(WindowsFiles, AnOutputThatIsTheInputUnderAnyNameFailsWith32) {
    TempDir dir;
    const std::string input = dir / "firmware-image.bin";
    testing::WriteFile(input, "precious");
    std::filesystem::create_directory(testing::FilePath(dir / "sub"));
    struct Alias {
        const char* how;
        std::string path;
    };
    const std::vector<Alias> aliases = {
        {"the same name", input},
        {"other letter case", UpperCase(input)},
        {"backslashes", WithBackslashes(input)},
        {"slashes", WithSlashes(input)},
        {"a short 8.3 name", ShortName(input)},
        {"..", dir / "sub/../firmware-image.bin"},
        {"a hard link", dir / "hard-link.hex"},
    };
    for (const ConversionDirection direction : kAllDirections) {
        testing::WriteFile(input, "precious");
        std::filesystem::remove(testing::FilePath(dir / "hard-link.hex"));
        std::filesystem::create_hard_link(testing::FilePath(input),
                                          testing::FilePath(dir / "hard-link.hex"));
        for (const auto& alias : aliases) {
            RecordingStatusLine status;
            const auto job = testing::MakeJob(direction, input, alias.path, status);
            EXPECT_EQ(testing::ConversionFailureCode(job), io_code::kSharingViolation)
                << "direction " << direction << ", " << alias.how << ": " << alias.path;
            EXPECT_EQ(testing::ReadText(input), "precious") << alias.how;
        }
    }
}

TEST(WindowsFiles, NamesTheSystemCannotTakeFailWithItsCodes) {
    TempDir dir;
    testing::WriteFile(dir / "in.bin", "A");
    struct Case {
        std::string output;
        int code;
    };
    const Case cases[] = {
        {dir / "missing-folder/out.hex", ERROR_PATH_NOT_FOUND},
        {dir / "what?.hex", ERROR_INVALID_NAME},
        {dir / "all*.hex", ERROR_INVALID_NAME},
        {dir / "pipe|.hex", ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        for (const ConversionDirection direction : kAllDirections) {
            RecordingStatusLine status;
            const auto job = testing::MakeJob(direction, dir / "in.bin", c.output, status);
            EXPECT_EQ(testing::ConversionFailureCode(job), c.code) << c.output;
        }
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ++entries;
        EXPECT_EQ(entries, 1u) << "something was created for " << c.output;
    }
    EXPECT_EQ(IoErrorText(ERROR_INVALID_NAME), "I/O error 123");
}

TEST(WindowsFiles, NamesInAnyScriptConvert) {
    TempDir dir;
    testing::WriteFile(dir / "прошивка.bin", "A");
    RecordingStatusLine status;
    RunConversion(testing::MakeJob(direction::kBinToQuelmHex, dir / "прошивка.bin",
                                   dir / "прошивка.hex", status));
    EXPECT_EQ(testing::ReadText(dir / "прошивка.hex"),
              testing::CrLfLines({":020000040000FA", ":0100000041BE", ":00000001FF"}));
    EXPECT_EQ(status.last(), "Готово!");
}

TEST(WindowsFiles, AFolderIsNoInputFile) {
    TempDir dir;
    std::filesystem::create_directory(testing::FilePath(dir / "folder"));
    testing::WriteFile(dir / "file.bin", "");
    EXPECT_FALSE(InputFileExists(dir / "folder"));
    EXPECT_TRUE(InputFileExists(dir / "file.bin"));
    EXPECT_FALSE(InputFileExists(dir / "missing.bin"));
}

}  // namespace
}  // namespace binquelm
