#include "toolchain_files.h"

#include <filesystem>

#include "findings/fault_listing.h"
#include "report/flash_image.h"
#include "base/hex_text.h"
#include "io/native_file.h"
#include "kinds/input_kind.h"
#include "job/input_read.h"

namespace binquelm::window {

namespace {

const std::string kParagraph = "\n\n";

std::string Caption(ConversionDirection direction) {
    return std::string("'") + kDirectionCaptions[static_cast<std::size_t>(direction)] + "'";
}

std::string Describe(ContentKind kind) {
    return std::string(DescribeContent(kind));
}

std::string KindName(ContentKind kind) {
    return std::string(InputKindName(kind));
}

std::string SpanText(const ByteRange& span) {
    return AddressText(span.first) + " to " + AddressText(span.last);
}

// The faults one a line, as binquelm-cli lists them: the first few of each kind, then how many
// of each kind were left out.
std::string Listing(const std::string& name, const std::vector<LoadFault>& faults,
                    bool mark_warnings) {
    const FaultListing listing = ListFaults(faults, false);
    std::string lines;
    const auto add = [&](const std::string& line) { lines += (lines.empty() ? "" : "\n") + line; };
    for (const LoadFault& fault : listing.listed)
        add((mark_warnings && fault.warning ? "warning: " : "") + fault.Framed());
    for (const auto& cut : listing.cut)
        add(CutText(cut));
    if (!listing.cut.empty()) add("binquelm-cli check --all " + name + " lists every one.");
    return lines;
}

// How to convert a text the chosen direction misread, in the window; empty where it is the
// direction's own kind, or text of no kind.
std::string Advice(ConversionDirection direction, ContentKind seems) {
    const std::string it_seems = "It seems to be " + Describe(seems);
    switch (seems) {
        case ContentKind::kElf:
        case ContentKind::kSRecord:
        case ContentKind::kIntelHex:
            return it_seems + ": choose " + Caption(direction::kQuelmHexToBin) +
                   (direction == direction::kQuelmHexToBin ? " again" : "") +
                   " and answer Yes to read it as " + KindName(seems) + ".";
        case ContentKind::kQuelmHex:
            if (direction == direction::kQuelmHexToBin) return {};
            return it_seems + ": choose " + Caption(direction::kQuelmHexToBin) +
                   " to read it as Quelm hex.";
        case ContentKind::kHexDump:
            if (direction == direction::kStdHexToBin) return {};
            return it_seems + ": choose " + Caption(direction::kStdHexToBin) +
                   " to read it as one.";
        case ContentKind::kBinary:
            return it_seems + ", not text: perhaps the image itself.";
        case ContentKind::kEmpty:
        case ContentKind::kOtherText:
            return {};
        default:
            return it_seems + ", which no direction of this window reads.";
    }
}

bool ListsPlacesWithLines(const Findings& findings) {
    for (const Findings::Group& group : findings.groups())
        if (!group.AboutTheFile()) return true;
    return false;
}

bool IsDirectory(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::u8string(path.begin(), path.end()), error);
}

}  // namespace

std::optional<ContentKind> KindToAskAbout(const ConversionJob& job) {
    if (job.direction != direction::kBinToQuelmHex && job.direction != direction::kQuelmHexToBin)
        return std::nullopt;
    const std::optional<ContentKind> kind =
        RecogniseFileKind(StartFlashInput(NativeFile::OpenInput(job.input_path)));
    if (!kind || *kind == ContentKind::kBinary) return std::nullopt;
    if (job.direction == direction::kBinToQuelmHex) return kind;
    // Quelm hex is what the direction reads, and a hex dump it has always read as it stands.
    return TakesBase(*kind) ? kind : std::nullopt;
}

bool TakesStart(ContentKind kind) {
    return TakesBase(kind);
}

std::string KindQuestion(const ConversionJob& job, ContentKind kind,
                         std::optional<std::uint64_t> kept_base) {
    const bool to_quelm = job.direction == direction::kBinToQuelmHex;
    std::string command = to_quelm ? "binquelm-cli to-quelm" : "binquelm-cli to-bin";
    std::string from;  // empty, or " from 0x08000000 on (...),"
    if (kept_base && TakesStart(kind)) {
        from = " from " + AddressText(*kept_base) + " on (the start of the image taken before),";
        command += " --base " + AddressText(*kept_base);
    }
    if (to_quelm) {
        return job.input_path + " is " + Describe(kind) + ", not a binary image." + kParagraph +
               "Convert the image it holds" + (from.empty() ? "," : from) + " as " + command +
               " does?" + kParagraph +
               "No converts the file's own bytes as they stand; Cancel converts nothing.";
    }
    return job.input_path + " is " + Describe(kind) + ", not Quelm hex." + kParagraph +
           "Read it as " + KindName(kind) + ", strictly," + from + " as " + command + " does?" +
           kParagraph + "No reads it as Quelm hex regardless; Cancel converts nothing.";
}

AnyInputJob ImageJob(const ConversionJob& job, ContentKind kind, std::uint64_t base) {
    AnyInputJob image;
    image.job = job;
    image.job.watch = nullptr;
    image.job.started_input = nullptr;
    image.kind = kind == ContentKind::kQuelmHex ? ContentKind::kIntelHex : kind;
    image.form =
        job.direction == direction::kBinToQuelmHex ? OutputForm::kQuelmHex : OutputForm::kBinary;
    image.base = base;
    return image;
}

std::string BaseQuestion(const std::string& name, const LoadOutsideImage& outside,
                         std::optional<std::uint64_t> tried_base) {
    std::string text = name + " lies at " + SpanText(outside.span());
    if (tried_base) text += ", outside the image from " + AddressText(*tried_base) + " on";
    return text + ". Take " + AddressText(outside.fitting_base().value_or(0)) +
           " as the start of the image?" + kParagraph +
           "The start is kept for later files until the program ends. No converts nothing.";
}

std::string NoBaseFitsText(const std::string& name, const LoadOutsideImage& outside) {
    return name + ": data at " + SpanText(outside.span()) +
           " spans more than the 2 MiB image, so no start of the image fits it; nothing written";
}

std::string RefusalText(const std::string& name, ContentKind kind) {
    return name + ": reading it as " + KindName(kind) + " found faults; nothing written";
}

std::string FaultLines(const std::string& name, const std::vector<LoadFault>& faults) {
    // After an empty line, so that the listing stands apart from the box's own line.
    return std::string(1, '\n').append(Listing(name, faults, true));
}

std::string StrictWarningsText(const std::string& name, ContentKind kind,
                               const std::vector<LoadFault>& warnings) {
    return name + " was converted, but reading it as " + KindName(kind) + " found " +
           (warnings.size() == 1 ? "this:" : "these:") + "\n" + Listing(name, warnings, false);
}

std::optional<ContentKind> WhatItSeemsToBe(const std::string& path) {
    try {
        return SniffContent(StartFlashInput(NativeFile::OpenInput(path)).head).kind;
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

std::string SuspectTextWarning(const std::string& name, ConversionDirection direction,
                               const ReadWatch& watch, std::optional<ContentKind> seems) {
    std::string text = watch.findings.NamedSummary(name) + ".";
    if (watch.stored.Count() == 0) {
        text += watch.output_length == 0 ? " The output is empty."
                                         : " The output holds only 0xFF bytes.";
    }
    if (seems) {
        const std::string advice = Advice(direction, *seems);
        if (!advice.empty()) text += kParagraph + advice;
    }
    if (ListsPlacesWithLines(watch.findings))
        text += kParagraph + "binquelm-cli check " + name + " lists every place, with its line.";
    return text;
}

std::string IoErrorDetail(const IoError& failure, const ConversionJob& job) {
    const char* reason = IoErrorReason(failure.code());
    std::string text = reason != nullptr ? reason : "";
    const std::string& file = failure.path().empty() ? job.output_path : failure.path();
    if (failure.operation() == IoOperation::kCreate && IsDirectory(file))
        text = "it is a directory";
    if (text.empty()) return text;
    if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text + ".";
}

}  // namespace binquelm::window
