#include "conversion_check.h"

#include "console.h"

namespace binquelm::cli {

ConversionCheck::ConversionCheck(ConversionJob& job, bool strict)
    : input_(job.inputIsStandardInput ? "standard input" : job.inputPath),
      standard_input_(job.inputIsStandardInput) {
    if (job.direction != direction::kQuelmHexToBin && job.direction != direction::kStdHexToBin)
        return;
    job.watch =
        &watch_.emplace(strict ? ReadWatch::Output::kAfterCleanRead : ReadWatch::Output::kWrite);
}

void ConversionCheck::WarnIfFound() const {
    if (!watch_ || watch_->findings.empty()) return;
    console::WriteError("binquelm-cli: warning: " +
                        watch_->findings.ConversionWarning(input_, standard_input_) + "\n");
    console::FlushError();
}

std::string ConversionCheck::RefusalText(const TextNotClean& refusal) const {
    return "binquelm-cli: " + input_ + ": " + refusal.what() +
           "; not converted (--strict), nothing written; binquelm-cli check " + input_ +
           " lists them";
}

}  // namespace binquelm::cli
