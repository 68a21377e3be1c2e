#pragma once

#include <optional>
#include <string_view>

#include "job/conversion_job.h"
#include "kinds/input_kind.h"

namespace binquelm {

// Every conversion is a row of (input kind, output form): the four the window offers, each with
// its index there, and the to-* directions of the command line, which take any kind.
struct ConversionRow {
    std::string_view word;                 // on the command line
    ConversionDirection window_direction;  // its index in the window; kNone for none
    std::optional<ContentKind> input;      // what it reads; none: any kind, recognised or named
    OutputForm form;
};

inline constexpr ConversionRow kConversions[] = {
    {"bin-to-dump", direction::kBinToStdHex, ContentKind::kBinary, OutputForm::kHexDump},
    {"dump-to-bin", direction::kStdHexToBin, ContentKind::kHexDump, OutputForm::kBinary},
    {"bin-to-quelm", direction::kBinToQuelmHex, ContentKind::kBinary, OutputForm::kQuelmHex},
    {"quelm-to-bin", direction::kQuelmHexToBin, ContentKind::kQuelmHex, OutputForm::kBinary},
    {"to-quelm", direction::kNone, std::nullopt, OutputForm::kQuelmHex},
    {"to-bin", direction::kNone, std::nullopt, OutputForm::kBinary},
    {"to-dump", direction::kNone, std::nullopt, OutputForm::kHexDump},
    {"to-srec", direction::kNone, std::nullopt, OutputForm::kSRecords},
};

// The row of a word (in any letter case), or of a window direction's number ("0" to "3").
const ConversionRow* ConversionOfWord(std::string_view word);
// The word of a window direction: "bin-to-quelm" for direction::kBinToQuelmHex; "?" for none.
std::string_view DirectionWord(ConversionDirection direction);
// The window direction that converts the pair alone, or kNone.
ConversionDirection DirectDirection(ContentKind kind, OutputForm form);

}  // namespace binquelm
