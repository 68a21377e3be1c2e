#include "job/form_writer.h"

#include <algorithm>

#include "image/memory_image.h"
#include "job/converters.h"

namespace binquelm {

FormWriter::FormWriter(OutputForm form, const ConversionJob& job, const FileIdentity& input,
                       FormPlacement placement, std::optional<std::uint64_t> total)
    : form_(form), job_(job), placement_(std::move(placement)), total_(total) {
    if (form_ == OutputForm::kBinary) {
        binary_.emplace(CreateJobOutput(job_, FileKind::kBinary, input));
        // Said before the bytes are written, as quelm-to-bin says it.
        job_.status->Report({.stage = ProgressStage::kReady});
        return;
    }
    if (form_ == OutputForm::kSRecords) {
        // A stream's end is not known: its records take 32-bit addresses.
        const std::uint64_t highest = placement_.highest_address.value_or(
            std::max<std::uint64_t>(placement_.base, 0xFFFFFFFF));
        // Checked before the output is created, so that a refusal leaves nothing behind.
        SRecordWriter::Check(placement_.srecords, highest);
        text_.emplace(CreateJobOutput(job_, FileKind::kText, input));
        srecords_.emplace(*text_, placement_.srecords, highest);
        srecords_->WriteHeader(placement_.header);
        return;
    }
    text_.emplace(CreateJobOutput(job_, FileKind::kText, input));
    if (form_ == OutputForm::kQuelmHex) {
        quelm_.emplace(*text_, job_.options);
    } else {
        dump_.emplace(*text_);
        job_.status->Report(
            {.stage = ProgressStage::kWaiting, .total = total_, .repaint = Repaint::kWindow});
    }
}

// The per cent of a text of known length.
void FormWriter::ReportDone(std::uint64_t done, Repaint repaint) {
    if (!total_) return;
    job_.status->Report(
        {.done = done, .total = total_, .bytes_read = BytesRead(), .repaint = repaint});
}

// A line at a time, as bin-to-dump shows it; a short last line shows no per cent. What the
// report holds but the count is the same for the whole block, and taken once.
void FormWriter::WriteDumpBlock(std::uint64_t start, std::span<const std::uint8_t> block) {
    if (!total_) {
        dump_->WriteBlock(start, block);
        return;
    }
    StatusLine& status = *job_.status;
    const std::uint64_t total = *total_;
    const std::uint64_t bytes_read = BytesRead();
    dump_->WriteBlock(start, block, [&](std::uint64_t done, std::size_t line_size) {
        if (line_size == HexDumpWriter::kLineBytes) {
            status.Report({.done = done,
                           .total = total,
                           .bytes_read = bytes_read,
                           .repaint = Repaint::kStatusLine});
        }
    });
}

void FormWriter::WriteBlock(std::span<const std::uint8_t> block) {
    const std::uint64_t start = written_;
    written_ += block.size();
    switch (form_) {
        case OutputForm::kBinary:
            binary_->Write(block);
            break;
        case OutputForm::kQuelmHex:
            // The 0xFF bytes left out at the block's end do not count as done.
            ReportDone(start + quelm_->WriteBlock(block_index_++, block), Repaint::kWindow);
            break;
        case OutputForm::kHexDump:
            WriteDumpBlock(start, block);
            break;
        case OutputForm::kSRecords:
            srecords_->WriteData(placement_.base + start, block);
            ReportDone(written_, Repaint::kWindow);
            break;
    }
}

void FormWriter::WriteData(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    srecords_->WriteData(placement_.base + offset, bytes);
    written_ += bytes.size();
    ReportDone(written_, Repaint::kWindow);
}

void FormWriter::Close() {
    if (quelm_) quelm_->WriteEndOfFile();
    if (srecords_) srecords_->WriteEnd(placement_.start_address);
    if (binary_) {
        binary_->Close();
        return;
    }
    job_.status->Report(
        {.stage = ProgressStage::kReady, .total = total_, .bytes_read = BytesRead()});
    text_->Close();
}

void FormWriter::CloseUnfinished() {
    if (binary_) binary_->Close();
    if (text_) text_->Close();
}

void FormWriter::WriteImage(OutputForm form, const ConversionJob& job, const FileIdentity& input,
                            const FormPlacement& placement, std::span<const std::uint8_t> image,
                            const std::vector<ByteRange>& ranges) {
    if (form != OutputForm::kSRecords) {
        FormWriter writer(form, job, input, placement, image.size());
        for (std::size_t at = 0; at < image.size(); at += kBlockSize)
            writer.WriteBlock(image.subspan(at, std::min(kBlockSize, image.size() - at)));
        writer.Close();
        return;
    }
    std::uint64_t data = 0;
    for (const ByteRange& range : ranges)
        data += range.last - range.first + 1;
    FormWriter writer(form, job, input, placement, data);
    for (const ByteRange& range : ranges) {
        const auto first = static_cast<std::size_t>(range.first);
        const auto last =
            static_cast<std::size_t>(std::min<std::uint64_t>(range.last, image.size() - 1));
        if (first > last || first >= image.size()) continue;
        writer.WriteData(range.first, image.subspan(first, last - first + 1));
    }
    writer.Close();
}

}  // namespace binquelm
