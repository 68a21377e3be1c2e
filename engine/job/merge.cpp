// Several inputs into one image: each read on its own, then laid in order under the overlap
// policy, cut to the image at the base, filled, and checksummed, every range remembering where
// its bytes came from.

#include "job/merge.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "base/hex_text.h"
#include "checksum/catalogue.h"
#include "findings/finding_texts.h"
#include "formats/load/outside_image.h"
#include "formats/srecord/writer.h"
#include "image/flash_bytes.h"
#include "image/memory_image.h"
#include "job/merge_inputs.h"

namespace binquelm {

namespace {

std::string Bytes(std::uint64_t count) {
    return CountText(count, "byte", "bytes");
}

const char* PolicyWord(OverlapPolicy policy) {
    switch (policy) {
        case OverlapPolicy::kSame:
            return "same";
        case OverlapPolicy::kLater:
            return "later";
        case OverlapPolicy::kEarlier:
            return "earlier";
        case OverlapPolicy::kError:
            break;
    }
    return "error";
}

// Which source stored each byte of the image: ranges that do not overlap, by first address.
class Owners {
  public:
    struct Owned {
        std::uint64_t last;
        MergeMapEntry::Source source;
        std::size_t input;
        std::string detail;  // for a checksum
    };

    // The owned ranges that meet range, as (first, owned) pairs cut to it.
    std::vector<std::pair<ByteRange, Owned>> Within(const ByteRange& range) const {
        std::vector<std::pair<ByteRange, Owned>> found;
        auto it = ranges_.upper_bound(range.first);
        if (it != ranges_.begin() && std::prev(it)->second.last >= range.first) --it;
        for (; it != ranges_.end() && it->first <= range.last; ++it) {
            found.push_back(
                {{std::max(it->first, range.first), std::min(it->second.last, range.last)},
                 it->second});
        }
        return found;
    }

    // range is from now on owned as given, whatever owned it before.
    void Assign(const ByteRange& range, Owned owned) {
        owned.last = range.last;
        auto it = ranges_.upper_bound(range.first);
        if (it != ranges_.begin() && std::prev(it)->second.last >= range.first) --it;
        while (it != ranges_.end() && it->first <= range.last) {
            const std::uint64_t first = it->first;
            const Owned old = it->second;
            it = ranges_.erase(it);
            if (first < range.first)
                ranges_.emplace(first, Owned{range.first - 1, old.source, old.input, old.detail});
            if (old.last > range.last) ranges_.emplace(range.last + 1, old);
        }
        ranges_.emplace(range.first, std::move(owned));
    }

    const std::map<std::uint64_t, Owned>& ranges() const { return ranges_; }

  private:
    std::map<std::uint64_t, Owned> ranges_;
};

std::string Who(const std::vector<MergeSource>& sources, std::size_t input,
                const ByteRange& range) {
    const std::string detail = sources[input].Detail(range);
    return sources[input].name + (detail.empty() ? "" : " (" + detail + ")");
}

std::uint64_t Differing(const AddressImage& a, const AddressImage& b, const ByteRange& range) {
    std::uint64_t differing = 0;
    for (std::uint64_t at = range.first;; ++at) {
        differing += a.At(at) != b.At(at);
        if (at == range.last) break;
    }
    return differing;
}

// Lays each source's bytes into the image in order, as the policy decides where two meet.
void Lay(const MergePlan& plan, const std::vector<MergeSource>& sources, MergeResult& result,
         Owners& owners) {
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const MergeSource& source = sources[i];
        for (const ByteRange& range : source.image.Ranges()) {
            std::uint64_t at = range.first;
            bool done = false;  // the range is laid to its last byte
            for (const auto& [met, owned] : owners.Within(range)) {
                if (met.first > at) {
                    owners.Assign({at, met.first - 1}, {0, MergeMapEntry::Source::kInput, i, {}});
                }
                const std::uint64_t differing = Differing(result.image, source.image, met);
                const bool refused = plan.overlap == OverlapPolicy::kError ||
                                     (plan.overlap == OverlapPolicy::kSame && differing != 0);
                if (refused) {
                    throw MergeRefused(
                        Who(sources, owned.input, met) + " and " + Who(sources, i, met) +
                        " both store " + AddressRangeText(met.first, met.last) + " (" +
                        Bytes(met.last - met.first + 1) + ", " + std::to_string(differing) +
                        " of them different; --overlap " +
                        (plan.overlap == OverlapPolicy::kError ? "same, later or earlier"
                                                               : "later or earlier") +
                        " decides)");
                }
                if (plan.overlap == OverlapPolicy::kLater) {
                    result.overlaps.push_back({met, i, owned.input, differing});
                    owners.Assign(met, {0, MergeMapEntry::Source::kInput, i, {}});
                } else if (plan.overlap == OverlapPolicy::kEarlier) {
                    result.overlaps.push_back({met, owned.input, i, differing});
                }
                done = met.last == range.last;
                if (!done) at = met.last + 1;
            }
            if (!done) owners.Assign({at, range.last}, {0, MergeMapEntry::Source::kInput, i, {}});
        }
        // The image's bytes are the owners' bytes.
        std::vector<std::uint8_t> bytes;
        for (const auto& [first, owned] : owners.ranges()) {
            if (owned.input != i || owned.source != MergeMapEntry::Source::kInput) continue;
            bytes.resize(owned.last - first + 1);
            source.image.CopyWindow(first, bytes);
            result.image.Write(first, bytes);
        }
        result.warnings.insert(result.warnings.end(), source.warnings.begin(),
                               source.warnings.end());
    }
}

// The start address: the one named, or the first input's that gives one, with a warning where
// another gives a different one.
void TakeStartAddress(const MergePlan& plan, const std::vector<MergeSource>& sources,
                      MergeResult& result) {
    if (plan.start_address) {
        result.start_address = plan.start_address;
        return;
    }
    for (const MergeSource& source : sources) {
        if (!source.start_address) continue;
        if (!result.start_address) {
            result.start_address = source.start_address;
            result.start_from = source.name;
        } else if (*source.start_address != *result.start_address) {
            result.warnings.push_back(source.name + " gives the start address " +
                                      AddressText(*source.start_address) + ", " +
                                      result.start_from + " " + AddressText(*result.start_address) +
                                      ": the first is kept (--start names another)");
        }
    }
}

// The image must fit [base, base + 2 MiB), as every output form holds it.
void CheckWindow(const MergePlan& plan, const MergeResult& result) {
    const auto span = result.image.Span();
    if (!span || !result.image.AnyOutside(plan.base, kMemoryImageSize)) return;
    LoadReport report;
    report.ranges = result.image.Ranges();
    std::string text = "the merged " + OutsideImageText(report);
    if (!plan.crop.empty() || !plan.exclude.empty()) {
        text += " (after --crop and --exclude)";
    } else {
        text += "; --crop or --exclude leaves out what is not meant for the image";
    }
    throw MergeRefused(text);
}

void Fill(const MergePlan& plan, MergeResult& result, Owners& owners) {
    if (!plan.fill) return;
    ByteRange range;
    if (plan.fill->range) {
        range = *plan.fill->range;
    } else if (const auto span = result.image.Span()) {
        range = *span;
    } else {
        throw MergeRefused(
            "--fill without a range fills the span of the data, and the inputs "
            "hold none: give the range");
    }
    if (range.first < plan.base || range.last - plan.base >= kMemoryImageSize) {
        throw MergeRefused("the fill range " + AddressRangeText(range.first, range.last) +
                           " lies outside the 2 MiB image from " + AddressText(plan.base));
    }
    std::uint64_t at = range.first;
    const auto fill_gap = [&](std::uint64_t first, std::uint64_t last) {
        const std::vector<std::uint8_t> bytes(last - first + 1, plan.fill->byte);
        result.image.Write(first, bytes);
        owners.Assign({first, last}, {0, MergeMapEntry::Source::kFill, 0, {}});
    };
    for (const ByteRange& stored : result.image.Ranges()) {
        if (stored.last < range.first) continue;
        if (stored.first > range.last) break;
        if (stored.first > at) fill_gap(at, stored.first - 1);
        at = std::max(at, stored.last + 1);
        if (stored.last >= range.last) break;
    }
    if (at <= range.last && (at > range.first || !result.image.IsStored(range.first)))
        fill_gap(at, range.last);
}

void WriteChecksums(const MergePlan& plan, const std::vector<MergeSource>& sources,
                    MergeResult& result, Owners& owners) {
    for (const MergeChecksum& asked : plan.checksums) {
        const auto found = checksum::FindAlgorithm(asked.algorithm);
        if (!found) throw MergeRefused(asked.shown_as + ": " + found.error().Text());
        checksum::Algorithm algorithm = *found;
        const ByteRange place{asked.at, asked.at + (algorithm.value_bytes() - 1)};
        if (const auto unit = algorithm.unit();
            unit && (asked.range.last - asked.range.first + 1) % *unit != 0) {
            throw MergeRefused(asked.shown_as + ": " + std::string(algorithm.name()) +
                               " takes whole " + std::to_string(*unit) + "-byte words: " +
                               AddressRangeText(asked.range.first, asked.range.last) + " holds " +
                               Bytes(asked.range.last - asked.range.first + 1));
        }
        if (place.first <= asked.range.last && place.last >= asked.range.first) {
            throw MergeRefused(asked.shown_as + ": its own bytes at " +
                               AddressRangeText(place.first, place.last) +
                               " lie inside the range it covers, " +
                               AddressRangeText(asked.range.first, asked.range.last));
        }
        if (place.first < plan.base || place.last - plan.base >= kMemoryImageSize) {
            throw MergeRefused(asked.shown_as + ": " + AddressRangeText(place.first, place.last) +
                               " lies outside the 2 MiB image from " + AddressText(plan.base));
        }
        // Every byte of the range is some input's, the fill's or an earlier checksum's.
        std::uint64_t at = asked.range.first;
        for (const ByteRange& stored : result.image.Ranges()) {
            if (stored.last < at) continue;
            if (stored.first > at) break;
            at = stored.last + 1;
            if (stored.last >= asked.range.last) break;
        }
        if (at <= asked.range.last && at >= asked.range.first) {
            throw MergeRefused(asked.shown_as + ": " + AddressText(at) +
                               " in its range holds no byte from an input or --fill, and a "
                               "flash's erased bytes are not always 0xFF: --fill 0xFF:" +
                               AddressText(asked.range.first) + ".." +
                               AddressText(asked.range.last + 1) + " fills the gaps");
        }
        // Where it goes, only erased bytes of an input may be.
        for (const auto& [met, owned] : owners.Within(place)) {
            if (owned.source == MergeMapEntry::Source::kFill) continue;
            for (std::uint64_t a = met.first;; ++a) {
                if (result.image.At(a) != 0xFF ||
                    owned.source == MergeMapEntry::Source::kChecksum) {
                    throw MergeRefused(asked.shown_as + ": " +
                                       AddressRangeText(place.first, place.last) +
                                       ", where it goes, holds " +
                                       (owned.source == MergeMapEntry::Source::kChecksum
                                            ? "an earlier checksum"
                                            : "data from " + Who(sources, owned.input, met)) +
                                       ", not erased bytes");
                }
                if (a == met.last) break;
            }
        }
        const FlashBytes bytes(result.image);
        std::vector<std::uint8_t> chunk;
        for (std::uint64_t from = asked.range.first;;) {
            const std::uint64_t left = asked.range.last - from;
            chunk.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left, 0xFFFF) + 1));
            bytes.Copy(from, chunk);
            algorithm.Update(chunk);
            if (left < 0x10000) break;
            from += chunk.size();
        }
        const std::uint64_t value = algorithm.Value();
        result.image.Write(asked.at, checksum::ValueBytes(algorithm, value, asked.big_endian));
        owners.Assign(place, {0, MergeMapEntry::Source::kChecksum, 0,
                              std::string(algorithm.name()) + " = " +
                                  HexText(value, static_cast<int>(2 * algorithm.value_bytes())) +
                                  " of " + AddressRangeText(asked.range.first, asked.range.last) +
                                  (asked.big_endian ? ", big-endian" : "")});
    }
}

// S-records of a type or size the image's addresses do not allow are refused here, before the map
// is shown, so that --dry-run says what writing would.
void CheckSRecordLayout(const MergePlan& plan, const MergeResult& result) {
    if (plan.form != OutputForm::kSRecords) return;
    const auto span = result.image.Span();
    if (!span) return;
    try {
        SRecordWriter::Check(plan.srecords, std::max(span->last, result.start_address.value_or(0)));
    } catch (const SRecordLayoutError& error) {
        throw MergeRefused("the image as S-records: " + std::string(error.what()));
    }
}

}  // namespace

MergeResult Merge(const MergePlan& plan) {
    if (plan.inputs.empty()) throw MergeRefused("no input to merge");
    std::vector<MergeSource> sources;
    for (const MergeInput& input : plan.inputs)
        sources.push_back(ReadMergeSource(input, plan));
    MergeResult result;
    Owners owners;
    Lay(plan, sources, result, owners);
    TakeStartAddress(plan, sources, result);
    CheckWindow(plan, result);
    Fill(plan, result, owners);
    WriteChecksums(plan, sources, result, owners);
    for (const auto& [first, owned] : owners.ranges()) {
        const ByteRange range{first, owned.last};
        result.map.push_back({range, owned.source, owned.input,
                              owned.source == MergeMapEntry::Source::kInput
                                  ? sources[owned.input].Detail(range)
                                  : owned.detail});
    }
    // Neighbouring ranges of one source and detail read as one.
    std::vector<MergeMapEntry> joined;
    for (MergeMapEntry& entry : result.map) {
        if (!joined.empty() && joined.back().range.last + 1 == entry.range.first &&
            joined.back().source == entry.source && joined.back().input == entry.input &&
            entry.source != MergeMapEntry::Source::kChecksum) {
            joined.back().range.last = entry.range.last;
            if (entry.source == MergeMapEntry::Source::kInput)
                joined.back().detail = sources[entry.input].Detail(joined.back().range);
            continue;
        }
        joined.push_back(std::move(entry));
    }
    result.map = std::move(joined);
    CheckSRecordLayout(plan, result);
    return result;
}

std::vector<std::string> MergeMapLines(const MergePlan& plan, const MergeResult& result) {
    std::vector<std::string> lines;
    for (const MergeMapEntry& entry : result.map) {
        std::string line = "  " + AddressRangeText(entry.range.first, entry.range.last) + "  ";
        switch (entry.source) {
            case MergeMapEntry::Source::kInput:
                line += plan.inputs[entry.input].shown_as.empty()
                            ? plan.inputs[entry.input].path
                            : plan.inputs[entry.input].shown_as;
                if (!entry.detail.empty()) line += ", " + entry.detail;
                break;
            case MergeMapEntry::Source::kFill:
                line += "fill " + HexText(plan.fill->byte, 2);
                break;
            case MergeMapEntry::Source::kChecksum:
                line += entry.detail;
                break;
        }
        lines.push_back(line);
    }
    const auto name = [&](std::size_t input) {
        return plan.inputs[input].shown_as.empty() ? plan.inputs[input].path
                                                   : plan.inputs[input].shown_as;
    };
    for (const MergeOverlap& overlap : result.overlaps) {
        lines.push_back("overlap " + AddressRangeText(overlap.range.first, overlap.range.last) +
                        " (" + Bytes(overlap.range.last - overlap.range.first + 1) + ", " +
                        std::to_string(overlap.differing) +
                        " of them different): " + name(overlap.kept) + " kept over " +
                        name(overlap.dropped) + " (--overlap " + PolicyWord(plan.overlap) + ")");
    }
    if (result.start_address) {
        lines.push_back(
            "start address: " + AddressText(*result.start_address) +
            (result.start_from.empty() ? " (--start)" : " (" + result.start_from + ")"));
    }
    return lines;
}

}  // namespace binquelm
