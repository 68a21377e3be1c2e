// Quelm hex to binary: the records are laid into the image, which is written out padded with
// 0xFF to 512 KiB, 1 MiB or 2 MiB.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/quelm_hex/check.h"
#include "formats/quelm_hex/reader.h"
#include "io/file_io.h"
#include "job/converters.h"
#include "job/text_kinds.h"
#include "job/text_to_image.h"

namespace binquelm {

void QuelmHexToBin(const ConversionJob& job) {
    ReadTextIntoImage<QuelmHexText>(job);
}

}  // namespace binquelm
