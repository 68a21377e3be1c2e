// Hex dump to binary: each line's sixteen bytes are laid into the image at its address, and the
// image is written up to the highest line's end. The last line count stays on the status line.

#include <optional>

#include "check/read_watch.h"
#include "formats/hex_dump/check.h"
#include "formats/hex_dump/reader.h"
#include "image/image_bounds.h"
#include "image/memory_image.h"
#include "io/file_io.h"
#include "job/converters.h"
#include "job/status_line.h"

namespace binquelm {

void StdHexToBin(const ConversionJob& job) {
    job.status->Report({.stage = ProgressStage::kWaiting,
                        .unit = ProgressUnit::kLines,
                        .repaint = Repaint::kWindow});
    HexDumpReader reader(MemoryImage());
    std::optional<HexDumpCheck> check;
    if (job.watch != nullptr) check.emplace(*job.watch, reader);
    LineSink& lines = check ? static_cast<LineSink&>(*check) : reader;
    TextInputFile input = OpenJobTextInput(job);
    std::optional<BinaryOutputFile> output = CreateOutputBeforeRead(job, input);

    std::uint64_t lines_read = 0;
    try {
        while (input.ReadLine(lines)) {
            reader.FinishLine();
            job.status->Report({.unit = ProgressUnit::kLines,
                                .done = ++lines_read,
                                .repaint = Repaint::kStatusLine});
        }
    } catch (const DataOutsideImage& refusal) {
        if (output) throw;  // the output exists and stays empty
        check->Refused(refusal);
    }
    if (check) {
        job.watch->output_length = reader.extent();
        job.watch->lines = reader.lines();
        check->Finish(reader.extent());
        if (!CreateOutputAfterRead(job, input, output)) return;
    }
    input.Close();
    output->Write(MemoryImage().first(reader.extent()));
    output->Close();
}

}  // namespace binquelm
