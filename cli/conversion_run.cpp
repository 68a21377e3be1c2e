#include "conversion_run.h"

#include "command_support.h"
#include "commands.h"
#include "console.h"
#include "conversion_check.h"
#include "failure_messages.h"
#include "findings/read_watch.h"
#include "io/io_error.h"
#include "io/native_file.h"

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

ConversionProgress::ConversionProgress(ConversionJob& job, bool verbose,
                                       std::atomic<std::uint64_t>* bytes_read) {
    if (verbose) {
        job.status = &verbose_line_.emplace();
    } else if (console::StandardErrorIsTerminal()) {
        job.input_bytes_read = bytes_read;
        job.status = &terminal_line_.emplace(bytes_read);
    }
}

void ConversionProgress::Stop() {
    verbose_line_.reset();
    terminal_line_.reset();
}

int PrintConversionFailure(const ConversionCheck& check, const ConversionJob& job) {
    try {
        throw;
    } catch (const TextNotClean& refusal) {
        PrintError(check.RefusalText(refusal));
    } catch (const ConversionError& failure) {
        PrintError(FailureMessage(failure, job));
    }
    return kExitFailure;
}

int RunDirectionJob(ConversionJob& job, const RunOptions& options) {
    // A binary input of unknown size shows no per cent; its bytes read are shown instead.
    std::atomic<std::uint64_t> input_bytes_read{0};
    const bool reads_binary = job.direction % 2 == 0;
    ConversionProgress progress(job, options.verbose, reads_binary ? &input_bytes_read : nullptr);
    ConversionCheck conversion_check(job, options.strict);
    try {
        SayWhenWaitingForPipes(job);
        RunConversion(job);
    } catch (const ConversionError&) {
        progress.Stop();
        return PrintConversionFailure(conversion_check, job);
    }
    progress.Stop();
    conversion_check.WarnIfFound();
    return kExitSuccess;
}

}  // namespace binquelm::cli
