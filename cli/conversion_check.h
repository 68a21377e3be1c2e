#pragma once

#include <optional>

#include "findings/read_watch.h"
#include "job/conversion_job.h"

namespace binquelm::cli {

// Whether --strict means anything to the direction: whether it reads a text the check watches.
bool StrictApplies(ConversionDirection chosen);

// The check made during a text-to-binary conversion's one read: a warning on standard error when
// it finds anything, or, when strict, a failure before the output is created.
class ConversionCheck {
  public:
    // Sets a watch on the job when its direction reads a text.
    ConversionCheck(ConversionJob& job, bool strict);
    // Sets one when reads_text: a job of any input that reads Quelm hex or a dump.
    ConversionCheck(ConversionJob& job, bool strict, bool reads_text);

    // After a conversion that succeeded: one warning line when the check found anything.
    void WarnIfFound() const;

    // The failure line for a text refused under --strict.
    std::string RefusalText(const TextNotClean& refusal) const;

  private:
    // "; binquelm-cli check FILE lists them", or, for a stream, in a saved copy.
    std::string CheckHint() const;

    std::string input_;
    bool read_again_ = true;  // a file another command can read, not a stream
    std::optional<ReadWatch> watch_;
};

}  // namespace binquelm::cli
