// Quelm hex to binary: the records are laid into the image, which is written out padded with
// 0xFF to 512 KiB, 1 MiB or 2 MiB.

#include <optional>
#include <string_view>

#include "check/read_watch.h"
#include "formats/quelm_hex/check.h"
#include "formats/quelm_hex/reader.h"
#include "image/image_bounds.h"
#include "image/memory_image.h"
#include "io/file_io.h"
#include "job/converters.h"
#include "job/status_line.h"

namespace binquelm {

namespace {

constexpr std::uint64_t kLinesPerProgress = 10;

}  // namespace

void QuelmHexToBin(const ConversionJob& job) {
    job.status->Report({.stage = ProgressStage::kWaiting,
                        .unit = ProgressUnit::kLines,
                        .repaint = Repaint::kWindow});
    QuelmHexReader reader(MemoryImage());
    std::optional<QuelmHexCheck> check;
    if (job.watch != nullptr) reader.Watch(&check.emplace(*job.watch));
    TextInputFile input = OpenJobTextInput(job);
    std::optional<BinaryOutputFile> output = CreateOutputBeforeRead(job, input);

    std::uint64_t lines_read = 0;
    std::string_view line;
    const std::size_t chars = check ? QuelmHexCheck::kCharsRead : QuelmHexReader::kCharsRead;
    LineSink* const rest = check ? &check->LineRest() : nullptr;
    try {
        while (input.ReadLine(line, chars, rest)) {
            reader.ReadLine(line);
            ++lines_read;
            if (reader.lines() % kLinesPerProgress == 0) {
                job.status->Report({.unit = ProgressUnit::kLines,
                                    .done = lines_read,
                                    .repaint = Repaint::kStatusLine});
            }
        }
    } catch (const DataOutsideImage& refusal) {
        if (output) throw;  // the output exists and stays empty
        check->Refused(refusal);
    }
    if (check) {
        job.watch->output_length = reader.OutputLength();
        job.watch->lines = reader.lines();
        check->Finish(reader.OutputLength());
        if (!CreateOutputAfterRead(job, input, output)) return;
    }
    // Set before the output is written, so it is what a failure in writing leaves showing.
    job.status->Report(
        {.stage = ProgressStage::kReady, .unit = ProgressUnit::kLines, .done = lines_read});
    input.Close();
    output->Write(MemoryImage().first(reader.OutputLength()));
    output->Close();
}

}  // namespace binquelm
