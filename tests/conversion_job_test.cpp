#include "job/conversion_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "io/io_error.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::RecordingStatusLine;
using testing::TempDir;

TEST(RunConversion, DropsAnIncompleteJobWithoutATrace) {
    TempDir dir;
    testing::WriteFile(dir / "in.bin", "data");
    std::filesystem::create_directory(testing::FilePath(dir / "folder"));
    struct Case {
        ConversionDirection direction;
        std::string input;
        std::string output;
        JobCheck check;
    };
    const Case cases[] = {
        {direction::kNone, dir / "in.bin", dir / "out", JobCheck::kNoDirection},
        {direction::kBinToQuelmHex, "", dir / "out", JobCheck::kNoInputPath},
        {direction::kBinToQuelmHex, dir / "in.bin", "", JobCheck::kNoOutputPath},
        {direction::kBinToQuelmHex, dir / "missing.bin", dir / "out", JobCheck::kNoInputFile},
        {direction::kBinToQuelmHex, dir / "folder", dir / "out", JobCheck::kNoInputFile},
    };
    for (const auto& c : cases) {
        RecordingStatusLine status;
        const auto job = testing::MakeJob(c.direction, c.input, c.output, status);
        EXPECT_EQ(CheckJob(job), c.check) << c.input;
        EXPECT_NO_THROW(RunConversion(job));
        EXPECT_TRUE(status.events.empty());
        EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    }
}

TEST(RunConversion, RunsWithoutAStatusLine) {
    TempDir dir;
    testing::WriteFile(dir / "in.bin", "A");
    ConversionJob job;
    job.direction = direction::kBinToQuelmHex;
    job.input_path = dir / "in.bin";
    job.output_path = dir / "out.hex";
    RunConversion(job);
    EXPECT_EQ(testing::ReadText(dir / "out.hex"),
              testing::CrLfLines({":020000040000FA", ":0100000041BE", ":00000001FF"}));
}

// These need file permissions to apply: as root they run in a child that drops to "nobody".
class Permissions : public ::testing::Test {
  protected:
    // Converts input to Quelm hex in output as the unprivileged user. Where that user cannot be
    // had, the case is skipped, and the caller returns on IsSkipped().
    void ExpectConversionAsUser(int expected_code) {
        std::string why;
        const auto code = testing::RunUnprivileged(
            [&] {
                RecordingStatusLine status;
                return testing::ConversionFailureCode(
                    testing::MakeJob(direction::kBinToQuelmHex, input, output, status));
            },
            {testing::PathText(dir_.path())}, &why);
        if (!code) GTEST_SKIP() << "permission case not run: " << why;
        EXPECT_EQ(*code, expected_code);
    }

    TempDir dir_;
    const std::string input = dir_ / "in.bin";
    const std::string output = dir_ / "out.hex";
};

TEST_F(Permissions, ReadOnlyOutputFailsWith5AndIsLeftAlone) {
    std::string why;
    if (!testing::ReadOnlyIsEnforced(&why)) GTEST_SKIP() << why;
    testing::WriteFile(input, "A");
    testing::WriteFile(output, "old");
    testing::MakeReadOnly(output);
    testing::GiveToUnprivilegedUser(output);
    ExpectConversionAsUser(io_code::kAccessDenied);
    if (IsSkipped()) return;
    EXPECT_EQ(testing::ReadText(output), "old");
}

TEST_F(Permissions, ReadOnlyInputConverts) {
    testing::WriteFile(input, "A");
    testing::MakeReadOnly(input);
    testing::GiveToUnprivilegedUser(input);
    ExpectConversionAsUser(0);
    if (IsSkipped()) return;
    EXPECT_EQ(testing::ReadText(output),
              testing::CrLfLines({":020000040000FA", ":0100000041BE", ":00000001FF"}));
}

}  // namespace
}  // namespace binquelm
