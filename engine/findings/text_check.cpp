#include "findings/text_check.h"

#include "findings/finding_texts.h"

namespace binquelm {

namespace {

using Kind = Findings::Kind;

const Kind kOverlap{FaultKind::kOverlap, 0, "line overwrites bytes an earlier line stored",
                    "lines overwrite bytes earlier lines stored"};
const Kind kOutside{FaultKind::kOutside, 0, "line puts data outside the 2 MiB image",
                    "lines put data outside the image"};

}  // namespace

void TextCheck::Refused(const DataOutsideImage& refusal) {
    watch_.refused = true;
    watch_.refusal = "Line " + std::to_string(refusal.line()) + " " + refusal.reason();
    watch_.findings.Add(kOutside, refusal.line(), [&] {
        return refusal.reason() + ": the conversion refuses the file here";
    });
}

void TextCheck::KeepHead(std::string_view line) {
    head_ += line;
    head_ += '\n';
}

void TextCheck::ReportOverlap(std::uint64_t line_number, std::uint64_t count, std::int64_t first,
                              std::int64_t last) {
    const StoredBytes::Overlap overlap{count, first, last};
    watch_.findings.Add(kOverlap, line_number, [&] { return OverlapText(overlap); });
}

void TextCheck::Finish(std::size_t output_length) {
    FinishText();
    if (watch_.findings.empty()) return;
    const Sniff sniff = SniffContent(head_);
    // Text of no kind keeps its line findings.
    // A ":" text of either dialect is what the Quelm hex check reads.
    const bool own = sniff.kind == own_.kind || (IsColonText(own_.kind) && IsColonText(sniff.kind));
    if (own || sniff.kind == ContentKind::kEmpty || sniff.kind == ContentKind::kOtherText) {
        FinishOwnKind(sniff);
        return;
    }
    const std::uint64_t stored = watch_.stored.Count();
    watch_.findings.ReplaceAll(own_.other, 0,
                               "seems to be " + std::string(DescribeContent(sniff.kind)) +
                                   std::string(own_.says) + ": converting it stores " +
                                   CountText(stored, "byte", "bytes") + " and writes " +
                                   std::to_string(output_length) + " bytes" +
                                   (stored == 0 ? std::string(own_.tail) : std::string()));
}

}  // namespace binquelm
