// Binary file to Quelm hex: Intel HEX with one extended linear address record (type 04) for every
// 64 KiB block that has bytes to write, and optional leaving-out of trailing 0xFF bytes.

#include "job/binary_to_form.h"
#include "job/converters.h"

namespace binquelm {

void BinToQuelmHex(const ConversionJob& job) {
    BinaryBlocks input(OpenJobInput(job));
    WriteBinaryInForm(job, OutputForm::kQuelmHex, input, {}, std::nullopt);
}

}  // namespace binquelm
