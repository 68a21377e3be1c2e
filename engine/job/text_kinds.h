#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/hex_dump/check.h"
#include "formats/hex_dump/reader.h"
#include "formats/quelm_hex/check.h"
#include "formats/quelm_hex/reader.h"
#include "io/file_io.h"

namespace binquelm {

// What sets the two texts apart when they are read into the image (TextRead in
// job/text_to_image.h).

struct QuelmHexText {
    using Reader = QuelmHexReader;
    using Check = QuelmHexCheck;

    static constexpr std::uint64_t kLinesPerProgress = 10;
    static constexpr bool kReportsReady = true;

    // The check keeps more of a line than the reader looks at; the rest goes to it as it comes.
    static bool ReadLine(TextInputFile& input, Reader& reader, Check& check) {
        std::string_view line;
        if (!input.ReadLine(line, Check::kCharsRead, &check.LineRest({}))) return false;
        reader.ReadLine(line);
        return true;
    }
    static std::size_t OutputLength(const Reader& reader) { return reader.OutputLength(); }
};

struct HexDumpText {
    using Reader = HexDumpReader;
    using Check = HexDumpCheck;

    static constexpr std::uint64_t kLinesPerProgress = 1;
    static constexpr bool kReportsReady = false;

    // The reader takes the line in pieces and shows the check its start.
    static bool ReadLine(TextInputFile& input, Reader& reader, Check&) {
        if (!input.ReadLine(reader)) return false;
        reader.FinishLine();
        return true;
    }
    static std::size_t OutputLength(const Reader& reader) { return reader.extent(); }
};

}  // namespace binquelm
