#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/resource.h>

#include <csignal>
#endif

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/hex_codec.h"
#include "base/hex_text.h"
#include "base/vector_paths.h"
#include "formats/quelm_hex/writer.h"
#include "io/io_error.h"
#include "job/conversion_job.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;
using testing::BytesOf;
using testing::Counting;
using testing::CrLfLines;
using testing::RecordingStatusLine;
using testing::StatusEvent;
using testing::TempDir;

constexpr CompressionOptions kDefaults{true, false};
constexpr CompressionOptions kNeither{false, false};
constexpr CompressionOptions kLineOnly{false, true};
constexpr CompressionOptions kBoth{true, true};

Bytes Repeat(std::size_t count, std::uint8_t value) {
    return Bytes(count, value);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct Converted {
    std::string text;
    std::vector<StatusEvent> status;
    std::vector<Progress> progress;
};

Converted Convert(const Bytes& input, CompressionOptions options) {
    TempDir dir;
    testing::WriteFile(dir / "in.bin", input);
    RecordingStatusLine status;
    RunConversion(testing::MakeJob(direction::kBinToQuelmHex, dir / "in.bin", dir / "out.hex",
                                   status, options));
    return {testing::ReadText(dir / "out.hex"), status.events, status.values};
}

struct WorkedExample {
    const char* name;
    Bytes input;
    CompressionOptions options;
    std::vector<std::string> lines;
};

void PrintTo(const WorkedExample& c, std::ostream* os) {
    *os << c.name;
}

class BinToQuelmHexExamples : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(BinToQuelmHexExamples, WriteTheseRecords) {
    const auto& example = GetParam();
    EXPECT_EQ(Convert(example.input, example.options).text, CrLfLines(example.lines));
}

// Four digits, as the records give an offset within the block.
std::string Address(int offset) {
    std::string digits = IntToHexEven(offset);
    return std::string(4 - digits.size(), '0') + digits;
}

// A record from its body, with the checksum the codec gives.
std::string Record(const std::string& body) {
    return ":" + body + HexChecksum(body);
}

const std::string kCountingRecord = ":10000000000102030405060708090A0B0C0D0E0F78";

INSTANTIATE_TEST_SUITE_P(
    Cases, BinToQuelmHexExamples,
    ::testing::Values(
        WorkedExample{"Empty", {}, kDefaults, {":00000001FF"}},
        WorkedExample{"SixteenBytes",
                      Counting(16),
                      kDefaults,
                      {":020000040000FA", kCountingRecord, ":00000001FF"}},
        WorkedExample{"TrailingFFOfBlockLeftOut",
                      Concat({Counting(16), Repeat(20, 0xFF)}),
                      kDefaults,
                      {":020000040000FA", kCountingRecord, ":00000001FF"}},
        WorkedExample{"LineEndFF",
                      Concat({BytesOf({0x41}), Repeat(15, 0xFF), BytesOf({0x42})}),
                      kLineOnly,
                      {":020000040000FA", ":0100000041BE", ":0100100042AD", ":00000001FF"}},
        WorkedExample{"InnerFFKeptByDefault",
                      Concat({BytesOf({0x41}), Repeat(15, 0xFF), BytesOf({0x42})}),
                      kDefaults,
                      {":020000040000FA", Record("1000000041" + std::string(30, 'F')),
                       ":0100100042AD", ":00000001FF"}},
        WorkedExample{
            "SecondBlockOneByte", Concat({Repeat(65536, 0x00), BytesOf({0x5A})}), kBoth,
            [] {
                std::vector<std::string> lines{":020000040000FA"};
                for (int j = 0; j < 65536; j += 16) {
                    lines.push_back(Record("10" + Address(j) + "00" + std::string(32, '0')));
                }
                lines.insert(lines.end(), {":020000040001F9", ":010000005AA5", ":00000001FF"});
                return lines;
            }()},
        WorkedExample{"AllFFDefaults", Repeat(70000, 0xFF), kDefaults, {":00000001FF"}},
        WorkedExample{"AllFFLineOnly",
                      Repeat(65537, 0xFF),
                      kLineOnly,
                      {":020000040000FA", ":020000040001F9", ":00000001FF"}},
        WorkedExample{"AllFFBothOmitted", Repeat(65537, 0xFF), kBoth, {":00000001FF"}},
        WorkedExample{"ShortLastLine",
                      BytesOf({0xFF, 0x00, 0xFF}),
                      kNeither,
                      {":020000040000FA", ":03000000FF00FFFF", ":00000001FF"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BinToQuelmHex, NeitherOptionWritesEveryFFByte) {
    const auto text = Convert(Repeat(65536 + 16, 0xFF), kNeither).text;
    std::string expected = ":020000040000FA\r\n";
    for (int j = 0; j < 65536; j += 16) {
        expected += Record("10" + Address(j) + "00" + std::string(32, 'F')) + "\r\n";
    }
    expected += ":020000040001F9\r\n:10000000" + std::string(32, 'F') + "00\r\n:00000001FF\r\n";
    EXPECT_EQ(text, expected);
}

TEST(BinToQuelmHex, BlockIndexIsFourDigitsForEveryBlock) {
    // 4 blocks and one byte: the last block is 0004.
    Bytes input(4 * 65536 + 1, 0x11);
    const auto text = Convert(input, kDefaults).text;
    for (const char* record : {":020000040000FA", ":020000040001F9", ":020000040002F8",
                               ":020000040003F7", ":020000040004F6"}) {
        EXPECT_NE(text.find(std::string(record) + "\r\n"), std::string::npos) << record;
    }
}

TEST(BinToQuelmHex, ShowsAPerCentPerBlockThenReady) {
    using R = Repaint;
    EXPECT_EQ(Convert({}, kDefaults).status, (std::vector<StatusEvent>{{"Готово!", R::kNone}}));
    EXPECT_EQ(Convert(Concat({Counting(16), Repeat(20, 0xFF)}), kDefaults).status,
              (std::vector<StatusEvent>{{"Выполнено 44 %", R::kWindow}, {"Готово!", R::kNone}}));
    // The per cent counts the block without its trailing 0xFF bytes; the bytes read are all 36.
    const auto values = Convert(Concat({Counting(16), Repeat(20, 0xFF)}), kDefaults).progress;
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].stage, ProgressStage::kCounting);
    EXPECT_EQ(values[0].unit, ProgressUnit::kBytes);
    EXPECT_EQ(values[0].done, 16u);
    EXPECT_EQ(values[0].total, 36u);
    EXPECT_EQ(values[0].bytes_read, 36u);
    EXPECT_EQ(values[1].stage, ProgressStage::kReady);
    // A second block of one 0xFF byte writes nothing but still reports.
    EXPECT_EQ(Convert(Concat({Repeat(65536, 0x00), BytesOf({0xFF})}), kDefaults).status,
              (std::vector<StatusEvent>{{"Выполнено 99 %", R::kWindow},
                                        {"Выполнено 99 %", R::kWindow},
                                        {"Готово!", R::kNone}}));
    EXPECT_EQ(Convert(Concat({Repeat(65536, 0x00), BytesOf({0x01})}), kNeither).status,
              (std::vector<StatusEvent>{{"Выполнено 99 %", R::kWindow},
                                        {"Выполнено 100 %", R::kWindow},
                                        {"Готово!", R::kNone}}));
}

// Where 32-bit block arithmetic would break: the type 04 records of the last blocks of inputs
// near 2 GiB and 4 GiB, written without reading gigabytes.
TEST(QuelmHexWriter, WritesHighBlockIndices) {
    TempDir dir;
    testing::WriteFile(dir / "in", "");
    BinaryInputFile input(dir / "in");
    TextOutputFile output(dir / "out", input.Identity());
    QuelmHexWriter writer(output, kDefaults);
    const std::uint8_t byte = 0x00;
    for (std::uint32_t index : {0x7FFFu, 0x8000u, 0xFFFFu})
        writer.WriteBlock(index, {&byte, 1});
    output.Close();
    EXPECT_EQ(testing::ReadText(dir / "out"),
              CrLfLines({":020000047FFF7C", ":0100000000FF", ":0200000480007A", ":0100000000FF",
                         ":02000004FFFFFC", ":0100000000FF"}));
}

// Every byte value in every place of a full record, one block of 4096 of them (so that the
// address takes every value a record's can), written sixteen bytes at a time with SSE2 and a
// byte at a time: both give the records as Intel HEX spells them.
TEST(QuelmHexWriter, FullRecordsAreTheSameWithAndWithoutSse2) {
    Bytes block;
    std::vector<std::string> expected = {":020000040000FA"};
    for (int value = 0; value < 256; ++value) {
        for (std::size_t place = 0; place < 16; ++place) {
            Bytes line;
            for (std::size_t i = 0; i < 16; ++i)
                line.push_back(static_cast<std::uint8_t>(i * 53 + 0x1E));
            line[place] = static_cast<std::uint8_t>(value);
            std::string body = "10" + HexText(block.size(), 4).substr(2) + "00";  // no 0x
            for (std::uint8_t byte : line)
                body += IntToHexEven(byte);
            expected.push_back(":" + body + HexChecksum(body));
            block.insert(block.end(), line.begin(), line.end());
        }
    }
    ASSERT_EQ(block.size(), 0x10000u);
    std::vector<bool> ways = {false};
    if (kSse2Build) {
        ways.push_back(true);
    } else {
        std::cout << "[ NOTE     ] this build has no SSE2: only the path without it is tested\n";
    }
    for (bool sse2 : ways) {
        TempDir dir;
        testing::WriteFile(dir / "in", "");
        BinaryInputFile input(dir / "in");
        TextOutputFile output(dir / "out", input.Identity());
        QuelmHexWriter writer(output, kNeither, sse2);
        writer.WriteBlock(0, block);
        output.Close();
        EXPECT_EQ(testing::ReadText(dir / "out"), CrLfLines(expected)) << "SSE2: " << sse2;
    }
}

TEST(BinToQuelmHex, RefusesAnInputOver4GiBBeforeCreatingTheOutput) {
    TempDir dir;
    testing::WriteFile(dir / "huge.bin", "");
    std::filesystem::resize_file(testing::FilePath(dir / "huge.bin"), 0x100000000LL);  // sparse
    RecordingStatusLine status;
    const auto job =
        testing::MakeJob(direction::kBinToQuelmHex, dir / "huge.bin", dir / "out.hex", status);
    try {
        RunConversion(job);
        FAIL() << "a 4 GiB input was accepted";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(),
                     "The input file holds 4294967296 bytes; at most 4294967295 bytes "
                     "(4 GiB - 1) can be converted to Quelm hex");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.hex"));
    EXPECT_TRUE(status.events.empty());
}

#if !defined(_WIN32)
// While it lives, this process's writes past a file size fail (EFBIG, reported as a full disk):
// a disk that fills up at an exact point, with no small file system to mount.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0 || bytes > saved_.rlim_max) return;
        saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);  // or the signal ends the process
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        if (saved_handler_ == SIG_ERR) return;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, saved_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool set() const { return set_; }

  private:
    rlimit saved_{};
    void (*saved_handler_)(int) = SIG_ERR;
    bool set_ = false;
};
#endif

TEST(BinToQuelmHex, AFailureMidwayKeepsWhatWasWritten) {
    SKIP_UNLESS_POSIX("no file size limit to make a write fail at a chosen point");
#if !defined(_WIN32)
    // Four blocks, the disk filling up among the records of the third: the per cents of the first
    // two stay shown, no "Готово!" follows, and the output keeps exactly what reached the disk.
    TempDir dir;
    const Bytes input = Repeat(4 * 65536, 0x00);
    const std::string complete = Convert(input, kDefaults).text;
    testing::WriteFile(dir / "in.bin", input);
    const std::size_t fills_at = complete.size() * 5 / 8;
    RecordingStatusLine status;
    const auto job =
        testing::MakeJob(direction::kBinToQuelmHex, dir / "in.bin", dir / "out.hex", status);
    {
        FileSizeLimit limit(fills_at);
        if (!limit.set()) GTEST_SKIP() << "cannot limit the size of files written here";
        EXPECT_EQ(testing::ConversionFailureCode(job), io_code::kDiskFull);
    }
    EXPECT_EQ(status.texts(), (std::vector<std::string>{"Выполнено 25 %", "Выполнено 50 %"}));
    const std::string written = testing::ReadText(dir / "out.hex");
    EXPECT_EQ(written.size(), fills_at);  // the last write went as far as the disk let it
    EXPECT_TRUE(complete.starts_with(written)) << "the kept part is not the output's beginning";
    EXPECT_EQ(testing::ReadBytes(dir / "in.bin"), input);
#endif
}

}  // namespace
}  // namespace binquelm
