// Faults while a conversion runs: the disk filling up, the input changing under the converter.
// Each must end in a failure the user is shown, with what was written kept and the input intact.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "io/io_error.h"
#include "job/conversion_job.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;
using testing::RecordingStatusLine;
using testing::TempDir;

// Runs an action the first time a status text is shown, i.e. once the conversion is under way.
class StatusLineWithHook : public RecordingStatusLine {
  public:
    explicit StatusLineWithHook(std::function<void()> hook) : hook_(std::move(hook)) {}
    void Display(std::string_view text, Repaint repaint) override {
        RecordingStatusLine::Display(text, repaint);
        if (hook_) std::exchange(hook_, nullptr)();
    }

  private:
    std::function<void()> hook_;
};

Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
    return bytes;
}

std::string ConvertedText(const TempDir& dir, const Bytes& input) {
    testing::WriteFile(dir / "reference.bin", input);
    RecordingStatusLine status;
    RunConversion(testing::MakeJob(direction::kBinToQuelmHex, dir / "reference.bin",
                                   dir / "reference.hex", status));
    return testing::ReadText(dir / "reference.hex");
}

// A file system of 64 KiB, mounted for the test where the machine allows it.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(const std::string& where) : where_(where) {
        ::mkdir(where.c_str(), 0777);
        if (::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k") == 0) {
            mounted_ = true;
        } else {
            why_ = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
        }
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount(where_.c_str());
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

  private:
    std::string where_;
    bool mounted_ = false;
    std::string why_;
};

// Each direction's input, large enough that its output overflows a 64 KiB file system.
struct FillingCase {
    const char* name;
    ConversionDirection direction;
    ConversionDirection make_input;  // converts the pattern into this direction's input; -1: none
};

void PrintTo(const FillingCase& c, std::ostream* os) {
    *os << c.name;
}

class DiskFilling : public ::testing::TestWithParam<FillingCase> {};

TEST_P(DiskFilling, KeepsWhatWasWrittenAndTheInput) {
    TempDir dir;
    SmallFileSystem small(dir / "small");
    if (!small.mounted()) GTEST_SKIP() << small.why();
    Bytes input = Pattern(256 * 1024);
    if (GetParam().make_input != direction::kNone) {
        input = *testing::Convert(GetParam().make_input, input).output;
    }
    const Bytes complete = *testing::Convert(GetParam().direction, input).output;
    testing::WriteFile(dir / "in", input);

    RecordingStatusLine status;
    const auto job = testing::MakeJob(GetParam().direction, dir / "in", dir / "small/out", status);
    EXPECT_EQ(testing::ConversionFailureCode(job), io_code::kDiskFull);
    const Bytes written = testing::ReadBytes(dir / "small/out");
    EXPECT_GT(written.size(), 0u);
    EXPECT_LT(written.size(), complete.size());
    EXPECT_TRUE(std::equal(written.begin(), written.end(), complete.begin()))
        << "the kept part is not the beginning of the output";
    EXPECT_EQ(testing::ReadBytes(dir / "in"), input);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, DiskFilling,
    ::testing::Values(FillingCase{"BinToStdHex", direction::kBinToStdHex, direction::kNone},
                      FillingCase{"StdHexToBin", direction::kStdHexToBin, direction::kBinToStdHex},
                      FillingCase{"BinToQuelmHex", direction::kBinToQuelmHex, direction::kNone},
                      FillingCase{"QuelmHexToBin", direction::kQuelmHexToBin,
                                  direction::kBinToQuelmHex}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Faults, InputThatShrinksWhileReadFailsWithReadBeyondEnd) {
    TempDir dir;
    const Bytes input = Pattern(3 * 65536);
    testing::WriteFile(dir / "in.bin", input);
    StatusLineWithHook status([&] { ::truncate((dir / "in.bin").c_str(), 65536 + 100); });
    const auto job =
        testing::MakeJob(direction::kBinToQuelmHex, dir / "in.bin", dir / "out.hex", status);
    EXPECT_EQ(testing::ConversionFailureCode(job), io_code::kReadBeyondEnd);
    EXPECT_EQ(status.texts(), std::vector<std::string>{"Выполнено 33 %"});
}

TEST(Faults, InputRemovedWhileReadStillConvertsWhole) {
    // The open file stays readable after its name is gone, so nothing is lost.
    TempDir dir;
    const Bytes input = Pattern(3 * 65536);
    const std::string complete = ConvertedText(dir, input);
    testing::WriteFile(dir / "in.bin", input);
    StatusLineWithHook status([&] { ::unlink((dir / "in.bin").c_str()); });
    RunConversion(
        testing::MakeJob(direction::kBinToQuelmHex, dir / "in.bin", dir / "out.hex", status));
    EXPECT_EQ(testing::ReadText(dir / "out.hex"), complete);
    EXPECT_EQ(status.last(), "Готово!");
}

}  // namespace
}  // namespace binquelm
