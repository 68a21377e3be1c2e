#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/expected.h"
#include "image/address_image.h"
#include "job/merge_plan.h"

namespace binquelm {

// The words a merge is asked in, the same on the command line and in a recipe: each parsed into
// a value of the plan, or an error whose text says what is wrong with it (after the word itself,
// which the caller names).
struct WordError {
    std::string text;
};

template <typename T>
using Word = Expected<T, WordError>;

// An address, as ParseAddress takes it.
Word<std::uint64_t> ParseAddressWord(std::string_view text);

// START..END, END not included, or START+LENGTH.
Word<ByteRange> ParseRangeWord(std::string_view text);

// FILE, FILE@ADDRESS (a binary file's first byte, or where a Quelm hex file or dump starts),
// FILE@+OFFSET or FILE@-OFFSET (every address the file carries moved by it). An '@' followed by
// no address is part of the file's name.
Word<MergeInput> ParseInputWord(std::string_view text);

// BYTE or BYTE:RANGE.
Word<MergeFill> ParseFillWord(std::string_view text);

// ALGORITHM:RANGE@ADDRESS, then :le (the default) or :be for the value's byte order.
Word<MergeChecksum> ParseChecksumWord(std::string_view text);

// error, same, later, earlier.
Word<OverlapPolicy> ParseOverlapWord(std::string_view text);

// quelm, bin, dump, srec.
Word<OutputForm> ParseFormWord(std::string_view text);

}  // namespace binquelm
