// Quelm hex to binary: the records are laid into the image, which is written out padded with
// 0xFF to 512 KiB, 1 MiB or 2 MiB.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/quelm_hex/check.h"
#include "formats/quelm_hex/reader.h"
#include "io/file_io.h"
#include "job/converters.h"
#include "job/text_to_image.h"

namespace binquelm {

namespace {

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

}  // namespace

void QuelmHexToBin(const ConversionJob& job) {
    ReadTextIntoImage<QuelmHexText>(job);
}

}  // namespace binquelm
