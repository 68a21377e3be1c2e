#include "conversion_check.h"

#include <filesystem>

#include "console.h"
#include "failure_messages.h"

namespace binquelm::cli {

namespace {

// A regular file or a block device, which can be read again, unlike a pipe or a terminal.
bool IsFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::path name(std::u8string(path.begin(), path.end()));
    return std::filesystem::is_regular_file(name, error) ||
           std::filesystem::is_block_file(name, error);
}

}  // namespace

bool StrictApplies(ConversionDirection chosen) {
    return chosen == direction::kQuelmHexToBin || chosen == direction::kStdHexToBin;
}

ConversionCheck::ConversionCheck(ConversionJob& job, bool strict)
    : ConversionCheck(job, strict, StrictApplies(job.direction)) {}

ConversionCheck::ConversionCheck(ConversionJob& job, bool strict, bool reads_text)
    : input_(InputName(job)), read_again_(!job.input_is_standard_input && IsFile(job.input_path)) {
    if (!reads_text) return;
    job.watch =
        &watch_.emplace(strict ? ReadWatch::Output::kAfterCleanRead : ReadWatch::Output::kWrite);
}

std::string ConversionCheck::CheckHint() const {
    return "; " + Findings::WhereListed(input_, read_again_);
}

void ConversionCheck::WarnIfFound() const {
    if (!watch_ || watch_->findings.empty()) return;
    console::WriteError(
        "binquelm-cli: warning: " + watch_->findings.ConversionWarning(input_, read_again_) + "\n");
    console::FlushError();
}

std::string ConversionCheck::RefusalText(const TextNotClean& refusal) const {
    return "binquelm-cli: " + std::string(refusal.what()) +
           "; not converted (--strict), nothing written" + CheckHint();
}

}  // namespace binquelm::cli
