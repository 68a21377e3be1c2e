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

// One read of a text into the image under its check: the one routine of both text-to-binary
// converters and of every read made only to check or describe a text. Text says what sets the
// two texts apart (job/text_kinds.h):
//   Reader, Check                 the format's reader and the check that watches it
//   ReadLine(input, reader, check)  reads the next line into the image; false at the text's end
//   OutputLength(reader)          how many leading image bytes make the output
//   kLinesPerProgress             lines between two progress reports
//   kReportsReady                 whether "ready" is reported, with the line count, before the
//                                 image is written
template <class Text>
class TextRead {
  public:
    // Fills the image with 0xFF, as the reader starts.
    explicit TextRead(ReadWatch& watch) : reader_(MemoryImage()), check_(watch), watch_(watch) {
        reader_.Watch(&check_);
    }

    // Reads every line of input, calling lines_read(count) after every kLinesPerProgress lines.
    // A line the reader refuses for data outside the image ends the read: the refusal goes on
    // when refusal_fails (an output exists, which stays empty), or is told to the check.
    template <class LinesRead>
    void ReadAll(TextInputFile& input, bool refusal_fails, LinesRead&& lines_read) {
        try {
            while (Text::ReadLine(input, reader_, check_)) {
                if (reader_.lines() % Text::kLinesPerProgress == 0) lines_read(reader_.lines());
            }
        } catch (const DataOutsideImage& refusal) {
            if (refusal_fails) throw;
            check_.Refused(refusal);
        }
    }

    // Ends the check; returns the output's length, which the watch holds too.
    std::size_t Finish() {
        const std::size_t output_length = Text::OutputLength(reader_);
        watch_.output_length = output_length;
        watch_.extent = static_cast<std::size_t>(
            std::clamp<std::int64_t>(static_cast<std::int64_t>(reader_.extent()), 0,
                                     static_cast<std::int64_t>(kMemoryImageSize)));
        watch_.lines = reader_.lines();
        check_.Finish(output_length);
        return output_length;
    }

    std::uint64_t lines() const { return reader_.lines(); }

  private:
    typename Text::Reader reader_;
    typename Text::Check check_;
    ReadWatch& watch_;
};

// Reads a job's text into the image and writes the image out. A job without a watch is read
// under one that writes the output at once, which is what a conversion without a check does.
template <class Text>
void ReadTextIntoImage(const ConversionJob& job) {
    job.status->Report({.stage = ProgressStage::kWaiting,
                        .unit = ProgressUnit::kLines,
                        .repaint = Repaint::kWindow});
    std::optional<ReadWatch> unwatched;
    ReadWatch& watch =
        job.watch != nullptr ? *job.watch : unwatched.emplace(ReadWatch::Output::kWrite);
    TextRead<Text> read(watch);  // the image is filled before any file is opened
    TextToImageFiles files(job, watch);
    read.ReadAll(files.input(), files.created(), [&](std::uint64_t lines) {
        job.status->Report(
            {.unit = ProgressUnit::kLines, .done = lines, .repaint = Repaint::kStatusLine});
    });
    const std::size_t output_length = read.Finish();
    if (!files.CreateAfterRead()) return;
    if constexpr (Text::kReportsReady) {
        // Set before the output is written, so it is what a failure in writing leaves showing.
        job.status->Report(
            {.stage = ProgressStage::kReady, .unit = ProgressUnit::kLines, .done = read.lines()});
    }
    files.Write(MemoryImage().first(output_length));
}

}  // namespace binquelm
