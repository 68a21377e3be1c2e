#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "findings/read_watch.h"
#include "image/image_bounds.h"
#include "image/memory_image.h"
#include "io/file_io.h"
#include "job/conversion_job.h"
#include "job/status_line.h"

namespace binquelm {

// The files of a text read into the image, and the one rule for when the output is created, as
// the read's watch says (ReadWatch::Output): kWrite creates it before the read, so that a text
// the reader refuses leaves it empty and fails the conversion; kAfterCleanRead creates it once
// the whole text is read, only if its check found nothing, and refuses the text otherwise
// (TextNotClean); kNone never creates it.
class TextToImageFiles {
  public:
    TextToImageFiles(const ConversionJob& job, const ReadWatch& watch);

    TextInputFile& input() { return input_; }
    // Whether the output exists already: a refusal of the text then fails the conversion.
    bool created() const { return output_.has_value(); }
    // After the whole text is read: false when no output is wanted, otherwise true with the
    // output created.
    bool CreateAfterRead();
    // Closes the input, then writes the bytes as the output and closes it.
    void Write(std::span<const std::uint8_t> bytes);

  private:
    const ConversionJob& job_;
    const ReadWatch& watch_;
    TextInputFile input_;
    std::optional<BinaryOutputFile> output_;
};

// Reads a job's text into the image and writes the image out: the one routine of both
// text-to-binary converters. Text says what sets each apart:
//   Reader, Check                 the format's reader and the check that watches it
//   ReadLine(input, reader, check)  reads the next line into the image; false at the text's end
//   OutputLength(reader)          how many leading image bytes make the output
//   kLinesPerProgress             lines between two progress reports
//   kReportsReady                 whether "ready" is reported, with the line count, before the
//                                 image is written
// A job without a watch is read under one that writes the output at once, which is what a
// conversion without a check does.
template <class Text>
void ReadTextIntoImage(const ConversionJob& job) {
    job.status->Report({.stage = ProgressStage::kWaiting,
                        .unit = ProgressUnit::kLines,
                        .repaint = Repaint::kWindow});
    typename Text::Reader reader(MemoryImage());
    std::optional<ReadWatch> unwatched;
    ReadWatch& watch =
        job.watch != nullptr ? *job.watch : unwatched.emplace(ReadWatch::Output::kWrite);
    typename Text::Check check(watch);
    reader.Watch(&check);
    TextToImageFiles files(job, watch);

    try {
        while (Text::ReadLine(files.input(), reader, check)) {
            if (reader.lines() % Text::kLinesPerProgress == 0) {
                job.status->Report({.unit = ProgressUnit::kLines,
                                    .done = reader.lines(),
                                    .repaint = Repaint::kStatusLine});
            }
        }
    } catch (const DataOutsideImage& refusal) {
        if (files.created()) throw;  // the output exists and stays empty
        check.Refused(refusal);
    }
    const std::size_t output_length = Text::OutputLength(reader);
    watch.output_length = output_length;
    watch.extent = static_cast<std::size_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(reader.extent()), 0,
                                 static_cast<std::int64_t>(kMemoryImageSize)));
    watch.lines = reader.lines();
    check.Finish(output_length);
    if (!files.CreateAfterRead()) return;
    if constexpr (Text::kReportsReady) {
        // Set before the output is written, so it is what a failure in writing leaves showing.
        job.status->Report(
            {.stage = ProgressStage::kReady, .unit = ProgressUnit::kLines, .done = reader.lines()});
    }
    files.Write(MemoryImage().first(output_length));
}

}  // namespace binquelm
