// Inputs that are not regular files: pipes and named pipes are read until they end, with no per
// cent; the Quelm hex limit on a stream; the window's refusal of named pipes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "kinds/sniffing.h"
#include "io/io_error.h"
#include "job/conversion_job.h"
#include "job/to_conversion.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::Bytes;
using testing::RecordingStatusLine;
using testing::TempDir;

#if !defined(_WIN32)
// A named pipe whose writer opens it a moment after the conversion started waiting for it. A
// conversion that stops reading early leaves the writer with a broken pipe, which is no failure
// of the test.
class DelayedFifoWriter {
  public:
    DelayedFifoWriter(const std::string& path, const Bytes& content)
        : previous_(std::signal(SIGPIPE, SIG_IGN)), writer_([path, content] {
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
              std::ofstream fifo(path, std::ios::binary);
              fifo.write(reinterpret_cast<const char*>(content.data()),
                         static_cast<std::streamsize>(content.size()));
          }) {}
    ~DelayedFifoWriter() {
        writer_.join();
        std::signal(SIGPIPE, previous_);
    }

  private:
    void (*previous_)(int);
    std::thread writer_;
};

struct LimitGuard {
    explicit LimitGuard(std::uint64_t bytes) { SetLargestQuelmHexInput(bytes); }
    ~LimitGuard() { SetLargestQuelmHexInput(kLargestQuelmHexInput); }
};
#endif

TEST(Streams, ANamedPipeIsReadUntilItEndsWithoutPerCent) {
    SKIP_UNLESS_POSIX("named pipes that wait for a writer");
#if !defined(_WIN32)
    TempDir dir;
    const Bytes content = testing::Counting(3 * 65536 + 5);
    testing::WriteFile(dir / "file.bin", content);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const ConversionDirection direction :
         {direction::kBinToQuelmHex, direction::kBinToStdHex}) {
        RecordingStatusLine from_file;
        auto file_job = testing::MakeJob(direction, dir / "file.bin", dir / "expected", from_file);
        // A file has a size and its per cent: its reads are not counted.
        std::atomic<std::uint64_t> file_bytes_read{0};
        file_job.input_bytes_read = &file_bytes_read;
        RunConversion(file_job);
        EXPECT_EQ(file_bytes_read.load(), 0u);

        RecordingStatusLine from_fifo;
        auto job = testing::MakeJob(direction, dir / "fifo", dir / "out", from_fifo);
        job.may_wait_for_named_pipes = true;
        // With no per cent, the bytes read are all there is to show of its progress.
        std::atomic<std::uint64_t> bytes_read{0};
        job.input_bytes_read = &bytes_read;
        {
            DelayedFifoWriter writer(dir / "fifo", content);
            RunConversion(job);
        }
        EXPECT_EQ(testing::ReadBytes(dir / "out"), testing::ReadBytes(dir / "expected"));
        EXPECT_EQ(bytes_read.load(), content.size());
        const auto texts = from_fifo.texts();
        for (const auto& text : texts)
            EXPECT_FALSE(text.starts_with("Выполнено")) << text;
        EXPECT_EQ(from_fifo.last(), "Готово!");
    }
#endif
}

TEST(Streams, AStreamPastTheQuelmHexLimitFailsAndKeepsWhatWasConverted) {
    SKIP_UNLESS_POSIX("named pipes that wait for a writer");
#if !defined(_WIN32)
    TempDir dir;
    const LimitGuard limit(100000);
    const Bytes content = testing::Counting(200000);
    testing::WriteFile(dir / "first-block.bin", Bytes(content.begin(), content.begin() + 65536));
    RecordingStatusLine status;
    RunConversion(
        testing::MakeJob(direction::kBinToQuelmHex, dir / "first-block.bin", dir / "one", status));
    const std::string one_block = testing::ReadText(dir / "one");
    const std::string without_end = one_block.substr(0, one_block.size() - 13);  // ":00000001FF"

    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    auto job = testing::MakeJob(direction::kBinToQuelmHex, dir / "fifo", dir / "out", status);
    job.may_wait_for_named_pipes = true;
    std::string failure;
    {
        DelayedFifoWriter writer(dir / "fifo", content);
        try {
            RunConversion(job);
        } catch (const ConversionError& error) {
            failure = error.what();
        }
    }
    EXPECT_EQ(failure,
              "The input holds more than 100000 bytes; at most 100000 bytes can be converted to "
              "Quelm hex");
    EXPECT_EQ(testing::ReadText(dir / "out"), without_end);
#endif
}

// to-quelm of a binary that arrives through a pipe goes through its own loop: the same limit holds
// there, so that a stream past 4 GiB never gets block addresses that wrap.
TEST(Streams, AStreamPastTheQuelmHexLimitFailsInToQuelmToo) {
    SKIP_UNLESS_POSIX("named pipes that wait for a writer");
#if !defined(_WIN32)
    TempDir dir;
    const LimitGuard limit(100000);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    SilentStatusLine status;
    AnyInputJob any;
    any.job = testing::MakeJob(direction::kNone, dir / "fifo", dir / "out", status);
    any.kind = ContentKind::kBinary;
    any.form = OutputForm::kQuelmHex;
    any.job.may_wait_for_named_pipes = true;
    std::string failure;
    {
        DelayedFifoWriter writer(dir / "fifo", testing::Counting(200000));
        try {
            ConvertAnyInput(any, StartInput(NativeFile::OpenInput(dir / "fifo"), kSniffBytes));
        } catch (const ConversionError& error) {
            failure = error.what();
        }
    }
    EXPECT_EQ(failure,
              "The input holds more than 100000 bytes; at most 100000 bytes can be converted to "
              "Quelm hex");
#endif
}

TEST(Streams, TheWindowsJobRefusesANamedPipeWithoutWaiting) {
    SKIP_UNLESS_POSIX("named pipes that wait for a writer");
#if !defined(_WIN32)
    TempDir dir;
    testing::WriteFile(dir / "in.bin", "A");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const auto& [input, output] :
         {std::pair{dir / "fifo", dir / "out"}, std::pair{dir / "in.bin", dir / "fifo"}}) {
        RecordingStatusLine status;
        try {
            RunConversion(testing::MakeJob(direction::kBinToQuelmHex, input, output, status));
            FAIL() << "a named pipe was opened";
        } catch (const ConversionError& error) {
            EXPECT_EQ(std::string(error.what()),
                      dir / "fifo" +
                          " is a named pipe (FIFO): opening it would wait for the program at its "
                          "other end; binquelm-cli converts from and to pipes");
        }
        EXPECT_TRUE(status.events.empty());
    }
#endif
}

TEST(Streams, StandardInputNeedsNoPath) {
    ConversionJob job;
    job.direction = direction::kBinToQuelmHex;
    job.input_path = "-";
    job.output_path = "out.hex";
    EXPECT_EQ(CheckJob(job), JobCheck::kNoInputFile);  // "-" is a file name of its own
    job.input_is_standard_input = true;
    EXPECT_EQ(CheckJob(job), JobCheck::kComplete);
}

}  // namespace
}  // namespace binquelm
