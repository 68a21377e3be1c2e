#include "job/input_read.h"

#include <algorithm>
#include <string>

#include "image/memory_image.h"
#include "job/read_with_check.h"

namespace binquelm {

namespace {

// An input that can be read a second time: a file is opened again by its name; a stream, which
// cannot be, is read whole into memory first.
class TwiceReadable {
  public:
    explicit TwiceReadable(StartedInput input) : first_(std::move(input)) {
        if (first_.ended) {
            kept_ = first_.head;
            return;
        }
        if (first_.file.Size()) return;
        constexpr std::size_t kPiece = 64 * 1024;
        std::string& text = first_.head;
        for (;;) {
            const std::size_t used = text.size();
            text.resize(used + kPiece);
            const std::size_t got = first_.file.Read(text.data() + used, kPiece);
            text.resize(used + got);
            if (got < kPiece) break;
        }
        first_.ended = true;
        kept_ = text;
    }

    StartedInput First() { return std::move(first_); }

    StartedInput Again(const std::string& path) {
        if (kept_) return {NativeFile::StandardInput(), *kept_, true};
        return StartInput(NativeFile::OpenInput(path), 0);
    }

  private:
    StartedInput first_;
    std::optional<std::string> kept_;  // a stream's whole text
};

InputRead ReadStrictly(StartedInput input, ContentKind kind, const InputRequest& request) {
    InputRead read;
    read.kind = kind;
    read.load = LoadToolchainFile(std::move(input), kind, request.base, request.read_progress);
    if (!read.load->HasErrors() && read.load->outside_image_text.empty())
        read.extent = static_cast<std::size_t>(read.load->extent);
    return read;
}

InputRead ReadText(StartedInput input, ContentKind kind, ReadWatch& watch) {
    InputRead read;
    read.kind = kind;
    ReadTextWithCheck(kind, std::move(input), watch);
    read.extent = std::min(watch.output_length, kMemoryImageSize);
    return read;
}

}  // namespace

std::optional<ContentKind> RecogniseKind(const Sniff& sniff) {
    switch (sniff.kind) {
        case ContentKind::kElf:
        case ContentKind::kSRecord:
        case ContentKind::kQuelmHex:
        case ContentKind::kIntelHex:
        case ContentKind::kHexDump:
            return sniff.kind;
        case ContentKind::kEmpty:
        case ContentKind::kBinary:
            return ContentKind::kBinary;
        default:
            return std::nullopt;
    }
}

std::optional<ContentKind> RecogniseFileKind(StartedInput input) {
    const std::optional<ContentKind> kind = RecogniseKind(SniffContent(input.head));
    if (kind != ContentKind::kQuelmHex) return kind;
    ReadWatch watch(ReadWatch::Output::kNone);
    ReadTextWithCheck(ContentKind::kQuelmHex, std::move(input), watch);
    return watch.standard_intel_hex ? ContentKind::kIntelHex : ContentKind::kQuelmHex;
}

InputRead ReadInput(StartedInput input, const InputRequest& request, ReadWatch& watch,
                    ReadWatch* quelm_reading) {
    const ContentKind kind = request.kind;
    const bool colon = IsColonText(kind);
    // Quelm hex as far as the file's start tells, and not named so.
    const bool provisional = kind == ContentKind::kQuelmHex && !request.named;
    if (!colon || (!provisional && !(quelm_reading && kind == ContentKind::kIntelHex))) {
        if (kind == ContentKind::kQuelmHex || kind == ContentKind::kHexDump)
            return ReadText(std::move(input), kind, watch);
        return ReadStrictly(std::move(input), kind, request);
    }
    const std::string path = input.file.path();
    TwiceReadable twice(std::move(input));
    if (kind == ContentKind::kIntelHex) {  // known from the start: the Quelm hex read is asked for
        ReadText(twice.First(), ContentKind::kQuelmHex, *quelm_reading);
        return ReadStrictly(twice.Again(path), kind, request);
    }
    const ReadWatch::Output output = watch.output;
    InputRead read = ReadText(twice.First(), ContentKind::kQuelmHex, watch);
    if (!watch.standard_intel_hex) return read;
    if (quelm_reading != nullptr) *quelm_reading = std::move(watch);
    watch = ReadWatch(output, watch.findings.list_all());
    return ReadStrictly(twice.Again(path), ContentKind::kIntelHex, request);
}

}  // namespace binquelm
