#pragma once

// The main window's way with a file of another kind than its direction reads: which files it asks
// about before it converts, what it runs for each answer, and the words of its boxes about them.
//   "bin-->hex for Quelm" asks about an ELF, S-records, Intel HEX of either dialect and a hex
//   dump: Yes converts the image the file holds, as binquelm-cli to-quelm does; No the file's own
//   bytes, as the direction always has.
//   "hex for Quelm-->bin" asks about an ELF, S-records and standard Intel HEX: Yes reads the file
//   strictly as what it is, as binquelm-cli to-bin does; No reads it as Quelm hex regardless.
// The other pairs ask nothing and convert as they always have.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "findings/read_watch.h"
#include "kinds/sniffing.h"
#include "formats/load/load_report.h"
#include "io/io_error.h"
#include "job/conversion_job.h"
#include "job/to_conversion.h"

namespace binquelm::window {

// The direction items of the main window, by direction.
inline constexpr std::array<const char*, 4> kDirectionCaptions = {
    "bin-->standart hex", "standart hex-->bin", "bin-->hex for Quelm", "hex for Quelm-->bin"};

// The kind of the job's input that its direction asks about before converting, or none. Reads
// the input's start, and a ":" file to its end, to tell standard Intel HEX from Quelm hex.
std::optional<ContentKind> KindToAskAbout(const ConversionJob& job);

// What the question about that kind says; kept_base is the start of the image taken before.
std::string KindQuestion(const ConversionJob& job, ContentKind kind,
                         std::optional<std::uint64_t> kept_base);

// Whether a file of the kind, converted as its image, is placed at a start the user takes: the
// kinds whose addresses are absolute. Quelm hex holds image offsets, so it starts at 0.
bool TakesStart(ContentKind kind);

// What Yes runs: the conversion binquelm-cli to-quelm or to-bin makes of the file, with the
// job's paths and options. A ":" file is read strictly as Intel HEX, whichever dialect it is.
AnyInputJob ImageJob(const ConversionJob& job, ContentKind kind, std::uint64_t base);

// The question when the file's data lie outside the image from the start tried (none: from 0)
// and a start fits them.
std::string BaseQuestion(const std::string& name, const LoadOutsideImage& outside,
                         std::optional<std::uint64_t> tried_base);

// The error box when no start fits the file's data.
std::string NoBaseFitsText(const std::string& name, const LoadOutsideImage& outside);

// The error box of a strict read that found faults: a line saying so, and as its detail, after an
// empty line, the first faults of each kind as binquelm-cli lists them.
std::string RefusalText(const std::string& name, ContentKind kind);
std::string FaultLines(const std::string& name, const std::vector<LoadFault>& faults);

// The warning box after a strict read that converted with warnings.
std::string StrictWarningsText(const std::string& name, ContentKind kind,
                               const std::vector<LoadFault>& warnings);

// What a file seems to be, from its start; none when it cannot be read.
std::optional<ContentKind> WhatItSeemsToBe(const std::string& path);

// The warning box after a forgiving read of a text found anything: what was found; what the file
// seems to be (`seems`) and how to convert it as that in the window; and, when check lists places
// with their lines, where to see them, each a paragraph of its own.
std::string SuspectTextWarning(const std::string& name, ConversionDirection direction,
                               const ReadWatch& watch, std::optional<ContentKind> seems);

// What a failed file operation means, as binquelm-cli says it, for the error box's second line:
// "The file is in use: it is the input, or another program has it open."; empty when the code
// has no such words.
std::string IoErrorDetail(const IoError& failure, const ConversionJob& job);

}  // namespace binquelm::window
