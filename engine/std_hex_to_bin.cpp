// Hex dump to binary: each line's sixteen bytes are laid into the image at its address, and the
// image is written up to the highest line's end. The last line count stays on the status line.

#include "converters.h"
#include "file_io.h"
#include "memory_image.h"
#include "status_texts.h"
#include "std_hex_reader.h"

namespace binquelm {

void StdHexToBin(const ConversionJob& job) {
    job.status->ShowAndRepaintWindow(kPleaseWaitText);
    StdHexReader reader(MemoryImage());
    TextInputFile input(OpenJobInput(job));
    BinaryOutputFile output(CreateJobOutput(job, FileKind::kBinary, input.Identity()));

    LineCountText progress;
    while (input.ReadLine(reader)) {
        reader.FinishLine();
        job.status->ShowAndRepaintLine(progress.Next());
    }
    input.Close();
    output.Write(MemoryImage().first(reader.extent()));
    output.Close();
}

}  // namespace binquelm
