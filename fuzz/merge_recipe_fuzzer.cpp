// Any bytes as a merge recipe, and each of their lines as each word of a merge command line: a
// plan or an error with its text, never a crash. A plan holds only ranges whose first byte is
// not after their last, names its inputs and output, and a checksum the catalogue knows; a word
// read keeps what was written.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "checksum/catalogue.h"
#include "job/merge_recipe.h"
#include "job/merge_words.h"

namespace {

using namespace binquelm;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool Valid(const ByteRange& range) {
    return range.first <= range.last;
}

// No file is read: every input is there except those whose name says "missing", so that the
// rest of a recipe is checked and the fault of a missing file too.
std::string MissingByName(const std::string& path) {
    return path.find("missing") == std::string::npos ? std::string() : "no such file";
}

void CheckPlan(const MergePlan& plan) {
    Check(!plan.inputs.empty() && !plan.output.empty());
    for (const MergeInput& input : plan.inputs) {
        Check(!input.path.empty() && !input.shown_as.empty());
        Check(input.path.ends_with(input.shown_as));  // joined to the folder, or as written
        Check(!input.range || Valid(*input.range));
    }
    for (const ByteRange& range : plan.crop)
        Check(Valid(range));
    for (const ByteRange& range : plan.exclude)
        Check(Valid(range));
    Check(!plan.fill || !plan.fill->range || Valid(*plan.fill->range));
    for (const MergeChecksum& checksum : plan.checksums) {
        Check(Valid(checksum.range) && !checksum.shown_as.empty());
        Check(checksum::FindAlgorithm(checksum.algorithm).has_value());
    }
    Check(plan.srecords.data_type >= 0 && plan.srecords.data_type <= 3);
    Check(plan.srecords.record_bytes >= 1 && plan.srecords.record_bytes <= 252);
}

template <typename T>
void CheckRefusal(const Word<T>& word) {
    Check(word.has_value() || !word.error().text.empty());
}

void CheckWords(std::string_view text) {
    const auto range = ParseRangeWord(text);
    CheckRefusal(range);
    Check(!range || Valid(*range));

    const auto fill = ParseFillWord(text);
    CheckRefusal(fill);
    Check(!fill || !fill->range || Valid(*fill->range));

    const auto checksum = ParseChecksumWord(text);
    CheckRefusal(checksum);
    Check(!checksum ||
          (Valid(checksum->range) && !checksum->algorithm.empty() && checksum->shown_as == text));

    const auto input = ParseInputWord(text);
    CheckRefusal(input);
    Check(!input || (input->shown_as == text && text.starts_with(input->path) &&
                     (input->path != text || (!input->at && input->shift == 0))));

    CheckRefusal(ParseOverlapWord(text));
    CheckRefusal(ParseFormWord(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto plan = ParseRecipe(text, "recipes", MissingByName);
    if (plan) {
        CheckPlan(*plan);
    } else {
        const auto lines = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
        Check(!plan.error().text.empty() && plan.error().line <= lines + 1);
    }

    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        CheckWords(text.substr(from, end - from));
        from = end + 1;
    }
    return 0;
}
