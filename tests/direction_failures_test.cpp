// The order of events when files fail, for every direction.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/io_error.h"
#include "job/conversion_job.h"
#include "job/converters.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::RecordingStatusLine;
using testing::StatusEvent;
using testing::TempDir;

struct DirectionCase {
    const char* name;
    ConversionDirection direction;
    std::string input;  // a valid input of one line or more
    // What the status line shows once both files are open and before anything is read.
    std::vector<std::string> status_when_opening_fails;
    std::vector<std::string> status_when_writing_fails;
};

void PrintTo(const DirectionCase& c, std::ostream* os) {
    *os << c.name;
}

class FailureOrder : public ::testing::TestWithParam<DirectionCase> {
  protected:
    ConversionJob Job(const std::string& input, const std::string& output) {
        return testing::MakeJob(GetParam().direction, input, output, status_);
    }

    TempDir dir_;
    RecordingStatusLine status_;
};

TEST_P(FailureOrder, AnInputThatCannotBeOpenedCreatesNoOutput) {
    // Called directly, past the check that would drop the job for a missing input.
    const Converter convert = ConverterFor(GetParam().direction);
    try {
        convert(Job(dir_ / "missing", dir_ / "out"));
        FAIL() << "a missing input converted";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), io_code::kFileNotFound);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
    EXPECT_EQ(status_.texts(), GetParam().status_when_opening_fails);
}

// However the output names the input: by its own name, another path, a hard or symbolic link.
TEST_P(FailureOrder, AnOutputNamingTheInputFailsWith32AndLeavesTheInput) {
    const std::string input = dir_ / "in";
    testing::WriteFile(input, GetParam().input);
    std::filesystem::create_hard_link(testing::FilePath(input), testing::FilePath(dir_ / "hard"));
    std::vector<std::string> outputs = {input, dir_ / "./in", dir_ / "hard"};
#if !defined(_WIN32)  // making a symbolic link takes a privilege on Windows
    std::filesystem::create_symlink(input, dir_ / "soft");
    outputs.push_back(dir_ / "soft");
#endif
    for (const std::string& output : outputs) {
        RecordingStatusLine status;
        const auto job = testing::MakeJob(GetParam().direction, input, output, status);
        EXPECT_EQ(testing::ConversionFailureCode(job), io_code::kSharingViolation) << output;
        EXPECT_EQ(testing::ReadText(input), GetParam().input) << output;
        EXPECT_EQ(status.texts(), GetParam().status_when_opening_fails) << output;
    }
}

TEST_P(FailureOrder, AnOutputInAMissingFolderFailsWith3) {
    testing::WriteFile(dir_ / "in", GetParam().input);
    EXPECT_EQ(testing::ConversionFailureCode(Job(dir_ / "in", dir_ / "none/out")),
              io_code::kInvalidFilename);
    EXPECT_EQ(status_.texts(), GetParam().status_when_opening_fails);
}

TEST_P(FailureOrder, AFullDiskFailsWithTheStatusLeftAsItWas) {
    SKIP_UNLESS_POSIX("no device that is always full");
    testing::WriteFile(dir_ / "in", GetParam().input);
    EXPECT_EQ(testing::ConversionFailureCode(Job(dir_ / "in", "/dev/full")), io_code::kDiskFull);
    EXPECT_EQ(status_.texts(), GetParam().status_when_writing_fails);
}

TEST_P(FailureOrder, AnUnreadableInputFailsWith5AndLeavesAnExistingOutput) {
    SKIP_UNLESS_POSIX("Windows has no file mode that denies reading to its owner");
    const std::string input = dir_ / "in", output = dir_ / "out";
    testing::WriteFile(input, GetParam().input);
    testing::WriteFile(output, "old");
    ::chmod(input.c_str(), 0200);
    testing::GiveToUnprivilegedUser(input);
    testing::GiveToUnprivilegedUser(output);
    std::string why;
    const auto code = testing::RunUnprivileged(
        [&] {
            const int failure = testing::ConversionFailureCode(Job(input, output));
            // The child reports the status texts through its exit code: 1 when as expected.
            return failure == io_code::kAccessDenied &&
                           status_.texts() == GetParam().status_when_opening_fails
                       ? 1
                       : 0;
        },
        {testing::PathText(dir_.path())}, &why);
    if (!code) GTEST_SKIP() << "permission case not run: " << why;
    EXPECT_EQ(*code, 1);
    EXPECT_EQ(testing::ReadText(output), "old");
}

// The lines bin-to-quelm writes reach the disk at closing, after its "Готово!".
INSTANTIATE_TEST_SUITE_P(Directions, FailureOrder,
                         ::testing::Values(DirectionCase{"BinToStdHex",
                                                         direction::kBinToStdHex,
                                                         "0123456789ABCDEF",
                                                         {},
                                                         {"Подождите...", "Выполнено 100 %",
                                                          "Готово!"}},
                                           DirectionCase{"StdHexToBin",
                                                         direction::kStdHexToBin,
                                                         "000000: 41\r\n",
                                                         {"Подождите..."},
                                                         {"Подождите...", "Обработано 1 строк"}},
                                           DirectionCase{"QuelmHexToBin",
                                                         direction::kQuelmHexToBin,
                                                         ":0100000041BE\r\n",
                                                         {"Подождите..."},
                                                         {"Подождите...", "Готово!"}},
                                           DirectionCase{"BinToQuelmHex",
                                                         direction::kBinToQuelmHex,
                                                         "0123456789ABCDEF",
                                                         {},
                                                         {"Выполнено 100 %", "Готово!"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace binquelm
