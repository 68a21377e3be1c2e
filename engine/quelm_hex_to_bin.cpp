// Quelm hex to binary: the records are laid into the image, which is written out padded with
// 0xFF to 512 KiB, 1 MiB or 2 MiB.

#include <string_view>

#include "converters.h"
#include "file_io.h"
#include "memory_image.h"
#include "quelm_hex_reader.h"
#include "status_texts.h"

namespace binquelm {

namespace {

constexpr std::uint64_t kLinesPerProgress = 10;

}  // namespace

void QuelmHexToBin(const ConversionJob& job) {
    job.status->ShowAndRepaintWindow(kPleaseWaitText);
    QuelmHexReader reader(MemoryImage());
    TextInputFile input(OpenJobInput(job));
    BinaryOutputFile output(CreateJobOutput(job, FileKind::kBinary, input.Identity()));

    LineCountText progress;
    std::string_view line;
    while (input.ReadLine(line, QuelmHexReader::kCharsRead)) {
        reader.ReadLine(line);
        const std::string_view count = progress.Next();
        if (reader.lines() % kLinesPerProgress == 0) job.status->ShowAndRepaintLine(count);
    }
    // Set before the output is written, so it is what a failure in writing leaves showing.
    job.status->Show(kReadyText);
    input.Close();
    output.Write(MemoryImage().first(reader.OutputLength()));
    output.Close();
}

}  // namespace binquelm
