// Binary file to hex dump: sixteen bytes a line with the offset, the bytes in hexadecimal and the
// bytes as characters.

#include "job/binary_to_form.h"
#include "job/converters.h"

namespace binquelm {

void BinToStdHex(const ConversionJob& job) {
    BinaryBlocks input(OpenJobInput(job));
    WriteBinaryInForm(job, OutputForm::kHexDump, input, {}, std::nullopt);
}

}  // namespace binquelm
