#pragma once

#include "job/conversion_job.h"

namespace binquelm::cli {

// How a conversion reports on the command line: every status text (--verbose), and whether the
// check of a text read refuses what it finds (--strict) instead of warning.
struct RunOptions {
    bool verbose = false;
    bool strict = false;
};

// Runs a job of one of the window's directions as binquelm-cli runs it: its progress on standard
// error, the check of a text it reads, and a failure in one line. Returns the exit status.
int RunDirectionJob(ConversionJob& job, const RunOptions& options);

// Opening a named pipe waits for the program at its other end; a person at a terminal is told.
void SayWhenWaitingForPipes(const ConversionJob& job);

}  // namespace binquelm::cli
