#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "conversion_check.h"
#include "job/conversion_job.h"
#include "terminal_progress.h"
#include "verbose_status_line.h"

namespace binquelm::cli {

// How a conversion reports on the command line: every status text (--verbose), and whether the
// check of a text read refuses what it finds (--strict) instead of warning.
struct RunOptions {
    bool verbose = false;
    bool strict = false;
};

// A job's progress on standard error while it runs: every status text (verbose), or the line
// kept in place at a terminal, which shows the bytes read where bytes_read is given.
class ConversionProgress {
  public:
    ConversionProgress(ConversionJob& job, bool verbose,
                       std::atomic<std::uint64_t>* bytes_read = nullptr);

    // Empties the progress line, so that a message after it stands on a line of its own.
    void Stop();

  private:
    std::optional<VerboseStatusLine> verbose_line_;
    std::optional<TerminalStatusLine> terminal_line_;
};

// Called in a catch block after the progress has stopped: prints the failure of a conversion,
// the check's refusal under --strict or the failure's message, and returns the exit status.
// Any other exception goes on.
int PrintConversionFailure(const ConversionCheck& check, const ConversionJob& job);

// Runs a job of one of the window's directions as binquelm-cli runs it: its progress on standard
// error, the check of a text it reads, and a failure in one line. Returns the exit status.
int RunDirectionJob(ConversionJob& job, const RunOptions& options);

// Opening a named pipe waits for the program at its other end; a person at a terminal is told.
void SayWhenWaitingForPipes(const ConversionJob& job);

}  // namespace binquelm::cli
