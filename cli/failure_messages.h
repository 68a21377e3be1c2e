#pragma once

#include <string>

#include "io/io_error.h"
#include "job/conversion_job.h"

// The texts binquelm-cli prints for a conversion that fails or cannot start. The error box's
// text is kept verbatim inside them, since scripts and the windows rely on it.
namespace binquelm::cli {

// "binquelm-cli: cannot open|create|read|write FILE: TEXT (REASON)" for a failed file
// operation; "binquelm-cli: FILE: TEXT" for a refusal of the input's content.
std::string FailureMessage(const ConversionError& failure, const ConversionJob& job);

// Why a job cannot start, for exit status 2.
std::string IncompleteJobMessage(JobCheck check, const ConversionJob& job);

// How a file of the job is named in messages.
std::string InputName(const ConversionJob& job);
std::string OutputName(const ConversionJob& job);

}  // namespace binquelm::cli
