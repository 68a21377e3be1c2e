// The locks a conversion takes on its files: shared on the input, exclusive on the output. A file
// locked against the conversion, by another opening in this program or by another program, fails
// with code 32 and is left as it was; a lock that does not conflict changes nothing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "io/file_io.h"
#include "io/io_error.h"
#include "job/conversion_job.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::TempDir;

bool Lock(int fd, short type, int command) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, command, &lock) == 0;
}

int OpenFor(const std::string& path, short type) {
    return ::open(path.c_str(), (type == F_RDLCK ? O_RDONLY : O_RDWR) | O_CLOEXEC);
}

// Who holds a lock while the conversion runs.
enum class Holder {
    kOwnOpening,    // an opening of the file's own in this process, with its own lock
    kOtherProgram,  // a child process with a classic record lock, as programs that lock files take
};

// Holds a lock over a whole file for as long as it lives.
class HeldLock {
  public:
    HeldLock(const std::string& path, short type, Holder holder) {
        if (holder == Holder::kOwnOpening) {
            fd_ = OpenFor(path, type);
            held_ = fd_ >= 0 && Lock(fd_, type, F_OFD_SETLK);
            if (!held_) why_ = std::strerror(errno);
            return;
        }
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            why_ = std::strerror(errno);
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);  // so that the parent's closing is the end of the pipe
            const int fd = OpenFor(path, type);
            const char locked = fd >= 0 && Lock(fd, type, F_SETLK) ? 'y' : 'n';
            char unused;
            if (::write(ready[1], &locked, 1) == 1)
                static_cast<void>(::read(release[0], &unused, 1));
            ::_exit(0);  // the lock goes with the process
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char locked = 'n';
        held_ = child_ > 0 && ::read(ready[0], &locked, 1) == 1 && locked == 'y';
        ::close(ready[0]);
        if (!held_) why_ = "the child could not lock the file";
    }
    ~HeldLock() {
        if (fd_ >= 0) ::close(fd_);
        if (release_ >= 0) ::close(release_);  // the child reads the end of the pipe and exits
        if (child_ > 0) ::waitpid(child_, nullptr, 0);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool held() const { return held_; }
    const std::string& why() const { return why_; }

  private:
    int fd_ = -1;
    pid_t child_ = -1;
    int release_ = -1;
    bool held_ = false;
    std::string why_;
};

// Whether another opening could lock the whole file exclusively now, i.e. no lock is left on it.
bool Unlocked(const std::string& path) {
    HeldLock lock(path, F_WRLCK, Holder::kOwnOpening);
    return lock.held();
}

enum class Locked { kInput, kOutput };

struct LockCase {
    const char* name;
    Locked file;
    short type;
    Holder holder;
    bool converts;  // the lock does not conflict with the conversion's own
};

void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}

// Any of these bytes is a valid input in every direction: the readers read whatever text gives.
constexpr std::string_view kInput = ":0400000000010203F6\r\n:00000001FF\r\n";
constexpr std::string_view kEarlierOutput = "an earlier output, to be kept or replaced whole";

const ConversionDirection kDirections[] = {direction::kBinToStdHex, direction::kStdHexToBin,
                                           direction::kBinToQuelmHex, direction::kQuelmHexToBin};

class FileLocks : public ::testing::TestWithParam<LockCase> {};

TEST_P(FileLocks, ALockHeldAgainstTheConversionFailsWith32AndTouchesNothing) {
    const LockCase& c = GetParam();
    for (const ConversionDirection direction : kDirections) {
        SCOPED_TRACE(direction);
        TempDir dir;
        const std::string input = dir / "in", output = dir / "out";
        testing::WriteFile(input, kInput);
        // An output exists beforehand where it is the one locked, or the conversion is to replace
        // it; a failure on the input must not even create one.
        const bool output_exists = c.file == Locked::kOutput || c.converts;
        if (output_exists) testing::WriteFile(output, kEarlierOutput);
        {
            HeldLock lock(c.file == Locked::kInput ? input : output, c.type, c.holder);
            if (!lock.held()) GTEST_SKIP() << "cannot lock a file here: " << lock.why();
            testing::RecordingStatusLine status;
            const int failure =
                testing::ConversionFailureCode(testing::MakeJob(direction, input, output, status));
            if (c.converts) {
                EXPECT_EQ(failure, 0);
                EXPECT_EQ(testing::ReadBytes(output), testing::Convert(direction, kInput).output);
            } else {
                EXPECT_EQ(failure, io_code::kSharingViolation);
                if (output_exists) {
                    EXPECT_EQ(testing::ReadText(output), kEarlierOutput);  // not truncated
                } else {
                    EXPECT_FALSE(std::filesystem::exists(testing::FilePath(output)));
                }
            }
            EXPECT_EQ(testing::ReadText(input), kInput);
        }
        // The conversion's own locks went with its files.
        EXPECT_TRUE(Unlocked(input));
        if (std::filesystem::exists(testing::FilePath(output))) {
            EXPECT_TRUE(Unlocked(output));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileLocks,
    ::testing::Values(
        LockCase{"InputWrittenByThisProgram", Locked::kInput, F_WRLCK, Holder::kOwnOpening, false},
        LockCase{"InputWrittenByAnotherProgram", Locked::kInput, F_WRLCK, Holder::kOtherProgram,
                 false},
        LockCase{"OutputReadByThisProgram", Locked::kOutput, F_RDLCK, Holder::kOwnOpening, false},
        LockCase{"OutputReadByAnotherProgram", Locked::kOutput, F_RDLCK, Holder::kOtherProgram,
                 false},
        LockCase{"OutputWrittenByAnotherProgram", Locked::kOutput, F_WRLCK, Holder::kOtherProgram,
                 false},
        // Others may read the input meanwhile.
        LockCase{"InputReadByThisProgram", Locked::kInput, F_RDLCK, Holder::kOwnOpening, true},
        LockCase{"InputReadByAnotherProgram", Locked::kInput, F_RDLCK, Holder::kOtherProgram,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// The input reached through a second mount of its file system has another device number, so the
// device and inode check cannot see that an output is the input; the input's lock still does.
TEST(FileLocks, AnOutputThatIsTheInputUnderAnotherIdentityIsRefusedBeforeTruncation) {
    TempDir dir;
    const std::string path = dir / "in";
    testing::WriteFile(path, kInput);
    for (const FileKind kind : {FileKind::kBinary, FileKind::kText}) {
        BinaryInputFile input(path);
        const FileIdentity another_mount{input.Identity().volume + 1, input.Identity().file};
        try {
            NativeFile::CreateOutput(path, kind, another_mount);
            ADD_FAILURE() << "the input was opened as an output";
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), io_code::kSharingViolation);
        }
        EXPECT_EQ(testing::ReadText(path), kInput);
    }
}

}  // namespace
}  // namespace binquelm
