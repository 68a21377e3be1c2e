#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "formats/quelm_hex/options.h"
#include "job/status_line.h"

namespace binquelm {

struct ReadWatch;
struct StartedInput;

// The 0-based index of the direction chosen in the main window; -1 when none is chosen. Even
// directions write text, odd ones a binary file.
using ConversionDirection = std::int32_t;

namespace direction {
inline constexpr ConversionDirection kNone = -1;
inline constexpr ConversionDirection kBinToStdHex = 0;
inline constexpr ConversionDirection kStdHexToBin = 1;
inline constexpr ConversionDirection kBinToQuelmHex = 2;
inline constexpr ConversionDirection kQuelmHexToBin = 3;
}  // namespace direction

struct ConversionJob {
    ConversionDirection direction = direction::kNone;
    std::string input_path;
    std::string output_path;
    CompressionOptions options;
    StatusLine* status = nullptr;  // none: the conversion reports nowhere

    // The command line's "-": standard input or output instead of the named file.
    bool input_is_standard_input = false;
    bool output_is_standard_output = false;
    // Whether a named pipe (FIFO) may be opened, which waits for the program at its other end.
    // The command line waits, as Unix tools do; a window would freeze, so it refuses one.
    bool may_wait_for_named_pipes = false;
    // The text-to-binary directions check their text as they read it when one is given.
    ReadWatch* watch = nullptr;
    // An input opened already, its start read to tell what it is (check, info, compare): the
    // text-to-binary directions read on from it instead of opening the input path.
    StartedInput* started_input = nullptr;
    // Counts the bytes of an input without a size (a stream) as they are read, for progress shown
    // by another thread: its converter reports no per cent. An input with a size leaves it at 0.
    std::atomic<std::uint64_t>* input_bytes_read = nullptr;
};

// Why a job would be dropped without a word, checked in this order.
enum class JobCheck { kComplete, kNoDirection, kNoInputPath, kNoOutputPath, kNoInputFile };

JobCheck CheckJob(const ConversionJob& job);

// Refuses a job whose input or output is a named pipe, unless it may wait for one: opening it
// would wait for the program at its other end. RunConversion checks this first; a front end that
// opens the input itself before converting checks it before that.
void RefuseNamedPipes(const ConversionJob& job);

// Runs the job's converter from start to end, or returns at once when the job is incomplete. A
// failure propagates as ConversionError (IoError for a failed file operation).
void RunConversion(const ConversionJob& job);

// The largest binary input that converts to Quelm hex: its block index is written as four
// digits. A file of known size beyond it is refused before the output is created; a stream
// fails when it reaches it. Tests set a smaller one so as not to pipe gigabytes.
std::uint64_t LargestQuelmHexInput();
void SetLargestQuelmHexInput(std::uint64_t bytes);
inline constexpr std::uint64_t kLargestQuelmHexInput = 0xFFFFFFFF;

}  // namespace binquelm
