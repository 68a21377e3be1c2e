#include "conversion_run.h"

#include <atomic>
#include <optional>

#include "command_support.h"
#include "commands.h"
#include "console.h"
#include "conversion_check.h"
#include "failure_messages.h"
#include "findings/read_watch.h"
#include "io/io_error.h"
#include "io/native_file.h"
#include "terminal_progress.h"
#include "verbose_status_line.h"

namespace binquelm::cli {

void SayWhenWaitingForPipes(const ConversionJob& job) {
    if (!console::StandardErrorIsTerminal()) return;
    if (!job.input_is_standard_input && IsNamedPipe(job.input_path)) {
        PrintError("binquelm-cli: waiting for a program to write to the named pipe " +
                   job.input_path + " ...");
    }
    if (!job.output_is_standard_output && IsNamedPipe(job.output_path)) {
        PrintError("binquelm-cli: waiting for a program to read from the named pipe " +
                   job.output_path + " ...");
    }
}

int RunDirectionJob(ConversionJob& job, const RunOptions& options) {
    std::atomic<std::uint64_t> input_bytes_read{0};
    std::optional<VerboseStatusLine> verbose_line;
    std::optional<TerminalStatusLine> terminal_line;
    if (options.verbose) {
        job.status = &verbose_line.emplace();
    } else if (console::StandardErrorIsTerminal()) {
        // A binary input of unknown size shows no per cent; its bytes read are shown instead.
        if (job.direction % 2 == 0) job.input_bytes_read = &input_bytes_read;
        job.status = &terminal_line.emplace(job.input_bytes_read);
    }
    // The progress line is emptied first, so that a message stands on a line of its own.
    const auto stop_progress = [&] {
        verbose_line.reset();
        terminal_line.reset();
    };
    ConversionCheck conversion_check(job, options.strict);
    try {
        SayWhenWaitingForPipes(job);
        RunConversion(job);
    } catch (const TextNotClean& refusal) {
        stop_progress();
        PrintError(conversion_check.RefusalText(refusal));
        return kExitFailure;
    } catch (const ConversionError& failure) {
        stop_progress();
        PrintError(FailureMessage(failure, job));
        return kExitFailure;
    }
    stop_progress();
    conversion_check.WarnIfFound();
    return kExitSuccess;
}

}  // namespace binquelm::cli
