#include "job/merge_recipe.h"

#include <array>
#include <limits>

#include "base/hex_text.h"
#include "checksum/catalogue.h"
#include "io/io_error.h"
#include "io/native_file.h"
#include "job/recipe_paths.h"
#include "job/recipe_values.h"
#include "kinds/input_kind.h"

namespace binquelm {

namespace {

// A recipe is a page of text; anything longer was named by mistake (a firmware image, say).
constexpr std::size_t kMaxRecipeBytes = 1 << 20;
constexpr std::string_view kMaxRecipeSize = "1 MiB";

constexpr std::array<std::string_view, 14> kTopKeys = {
    "base",  "to",   "output", "overlap",         "start",        "crop",      "exclude",
    "input", "fill", "crc",    "keep_segment_ff", "omit_line_ff", "srec_type", "record_size"};
constexpr std::array<std::string_view, 5> kInputKeys = {"file", "at", "kind", "shift", "range"};
constexpr std::array<std::string_view, 2> kFillKeys = {"byte", "range"};
constexpr std::array<std::string_view, 4> kCrcKeys = {"algorithm", "range", "at", "order"};

constexpr RecipeSection kTop{"", "", kTopKeys};
constexpr RecipeSection kInput{"input", "[[input]]", kInputKeys};
constexpr RecipeSection kFill{"fill", "[fill]", kFillKeys};
constexpr RecipeSection kCrc{"crc", "[[crc]]", kCrcKeys};
constexpr std::array<const RecipeSection*, 4> kSections = {&kTop, &kInput, &kFill, &kCrc};

constexpr std::string_view kNoInput = "no input: name each, as [[input]] with file = \"boot.hex\"";
constexpr std::string_view kStandardOutput = "-";
constexpr std::string_view kFileExample = "\"boot.hex\"";
constexpr std::string_view kAlgorithmExample = "\"CRC-32/ISO-HDLC\"";
constexpr std::string_view kChecksumAtExample = "0x0801FFFC";

std::string FileProblem(const std::string& path) {
    return InputFileExists(path) ? std::string() : NoInputFileReason(path);
}

// Each table of the recipe into its part of the plan.
class RecipeReader {
  public:
    RecipeReader(const std::string& folder, const InputFileProblem& problem)
        : values_(folder), problem_(problem ? problem : InputFileProblem(FileProblem)) {}

    Expected<MergePlan, RecipeError> Read(const toml::table& root) {
        MergePlan plan;
        ReadTop(root, plan);
        if (values_.failed()) return values_.FirstFault();
        return plan;
    }

  private:
    void ReadTop(const toml::table& root, MergePlan& plan) {
        values_.CheckKeys(root, kTop, kSections);
        if (const auto* node = root.get("base"))
            if (const auto base = values_.Address(*node, "base")) plan.base = *base;
        if (const auto* node = root.get("to")) {
            if (const auto form = values_.ParsedWord(*node, "to", "\"quelm\"", &ParseFormWord))
                plan.form = *form;
        }
        if (const auto* node = root.get("overlap")) {
            const auto overlap =
                values_.ParsedWord(*node, "overlap", "\"error\"", &ParseOverlapWord);
            if (overlap) plan.overlap = *overlap;
        }
        if (const auto* node = root.get("output")) {
            // The command line's "-", standard output, is no file in the recipe's folder.
            const auto written = node->value_exact<std::string>();
            if (written == kStandardOutput) {
                plan.output = *written;
            } else if (const auto path = values_.Path(*node, "output", "\"factory.hex\"")) {
                plan.output = *path;
            }
        } else {
            values_.Fail(0, "no output: name it, as output = \"factory.hex\"");
        }
        if (const auto* node = root.get("start"))
            if (const auto start = values_.Address(*node, "start")) plan.start_address = *start;
        if (const auto* node = root.get("crop")) plan.crop = values_.Ranges(*node, "crop");
        if (const auto* node = root.get("exclude")) plan.exclude = values_.Ranges(*node, "exclude");
        ReadQuelmHexOptions(root, plan.options);
        ReadSRecordLayout(root, plan.srecords);

        if (const auto* node = root.get("input")) {
            if (const auto* array = node->as_array(); array != nullptr && array->empty())
                values_.Fail(*node, std::string(kNoInput));
            for (const toml::table* table : values_.Tables(*node, kInput))
                if (auto input = ReadInput(*table)) plan.inputs.push_back(std::move(*input));
        } else {
            values_.Fail(0, std::string(kNoInput));
        }
        if (const auto* node = root.get("fill")) {
            if (const auto* table = node->as_table()) {
                plan.fill = ReadFill(*table);
            } else {
                values_.WrongType(*node, "fill", "a table", "[fill]");
            }
        }
        if (const auto* node = root.get("crc")) {
            for (const toml::table* table : values_.Tables(*node, kCrc))
                if (auto checksum = ReadChecksum(*table)) plan.checksums.push_back(*checksum);
        }
    }

    std::optional<MergeInput> ReadInput(const toml::table& table) {
        const bool keys_known = values_.CheckKeys(table, kInput, kSections);
        MergeInput input;
        bool whole = keys_known;
        if (const auto* file = table.get("file")) {
            const auto path = values_.Path(*file, "input.file", kFileExample);
            whole = path.has_value();
            if (path) {
                input.path = *path;
                input.shown_as = *file->value<std::string>();
                CheckInputFile(*file, input);
            }
        } else {
            if (keys_known) values_.Missing(table, kInput, "file", kFileExample);
            whole = false;
        }
        if (const auto* node = table.get("at")) {
            input.at = values_.Address(*node, "input.at", "0x0801F000");
            whole = whole && input.at;
        }
        if (const auto* node = table.get("kind")) {
            if (const std::string* word = values_.String(*node, "input.kind", "\"bin\"")) {
                input.kind = InputKindFromWord(*word);
                if (!input.kind) {
                    values_.Fail(*node, "input.kind " + Quoted(*word) +
                                            ": the kind is bin, dump, quelm, ihex, srec or elf");
                }
            }
            whole = whole && input.kind;
        }
        if (const auto* node = table.get("shift")) {
            const auto shift = Shift(*node);
            whole = whole && shift;
            input.shift = shift.value_or(0);
        }
        if (const auto* node = table.get("range")) {
            input.range = values_.Range(*node, "input.range");
            whole = whole && input.range;
        }
        if (!whole) return std::nullopt;
        return input;
    }

    void CheckInputFile(const toml::node& file, const MergeInput& input) {
        const std::string why = problem_(input.path);
        if (why.empty()) return;
        std::string text = "input.file " + Quoted(input.shown_as) + ": " + why;
        if (input.path != input.shown_as) text += " (" + input.path + ")";
        values_.Fail(file, std::move(text));
    }

    // An integer, or a text with its sign, which can be hexadecimal as TOML's negative numbers
    // cannot: "-0x1000".
    std::optional<std::int64_t> Shift(const toml::node& node) {
        const std::string name = "input.shift";
        if (const auto value = node.value_exact<std::int64_t>()) return *value;
        const auto written = node.value_exact<std::string>();
        if (!written) {
            values_.WrongType(node, name, "an integer or a string", "-4096 or \"-0x1000\"");
            return std::nullopt;
        }
        std::string_view text = *written;
        const bool down = text.starts_with('-');
        if (down || text.starts_with('+')) text.remove_prefix(1);
        const auto size = ParseAddressWord(text);
        std::string why;
        if (!size) {
            why = size.error().text;
        } else if (*size > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            why = "more than a shift of 63 bits can move";
        } else {
            const auto shift = static_cast<std::int64_t>(*size);
            return down ? -shift : shift;
        }
        values_.Fail(node, name + " " + Quoted(*written) + ": " + why);
        return std::nullopt;
    }

    std::optional<MergeFill> ReadFill(const toml::table& table) {
        values_.CheckKeys(table, kFill, kSections);
        MergeFill fill;
        bool whole = true;
        if (const auto* node = table.get("byte")) {
            const auto byte = values_.Integer(*node, "fill.byte", "0xFF");
            const bool fits = byte && *byte >= 0 && *byte <= 0xFF;
            if (byte && !fits)
                values_.Fail(*node,
                             "fill.byte is " + std::to_string(*byte) + "; a byte is 0 to 0xFF");
            if (fits) fill.byte = static_cast<std::uint8_t>(*byte);
            whole = fits;
        }
        if (const auto* node = table.get("range")) {
            fill.range = values_.Range(*node, "fill.range");
            whole = whole && fill.range;
        }
        if (!whole) return std::nullopt;
        return fill;
    }

    std::optional<MergeChecksum> ReadChecksum(const toml::table& table) {
        const bool keys_known = values_.CheckKeys(table, kCrc, kSections);
        const auto* algorithm = table.get("algorithm");
        const auto* range = table.get("range");
        const auto* at = table.get("at");
        if (keys_known) {
            if (algorithm == nullptr) values_.Missing(table, kCrc, "algorithm", kAlgorithmExample);
            if (range == nullptr) values_.Missing(table, kCrc, "range", kRangeExample);
            if (at == nullptr) values_.Missing(table, kCrc, "at", kChecksumAtExample);
        }
        bool whole = keys_known && algorithm != nullptr && range != nullptr && at != nullptr;

        MergeChecksum checksum;
        if (algorithm != nullptr) {
            const std::string* name =
                values_.String(*algorithm, "crc.algorithm", kAlgorithmExample);
            if (name == nullptr) {
                whole = false;
            } else if (const auto found = checksum::FindAlgorithm(*name); !found) {
                // Found by the merge too; here a misspelt name is told with its line.
                values_.Fail(*algorithm,
                             "crc.algorithm " + Quoted(*name) + ": " + found.error().Text());
                whole = false;
            } else {
                checksum.algorithm = *name;
            }
        }
        if (range != nullptr) {
            const auto read = values_.Range(*range, "crc.range");
            if (read) checksum.range = *read;
            whole = whole && read;
        }
        if (at != nullptr) {
            const auto place = values_.Address(*at, "crc.at", kChecksumAtExample);
            checksum.at = place.value_or(0);
            whole = whole && place;
        }
        if (const auto* node = table.get("order")) {
            const std::string* order = values_.String(*node, "crc.order", "\"le\"");
            const bool known = order != nullptr && (*order == "le" || *order == "be");
            if (order != nullptr && !known)
                values_.Fail(*node, "crc.order " + Quoted(*order) + ": the byte order is le or be");
            checksum.big_endian = known && *order == "be";
            whole = whole && known;
        }
        if (!whole) return std::nullopt;
        // As the command line would name it, for the merge's messages.
        checksum.shown_as = checksum.algorithm + ":" + *range->value<std::string>() + "@" +
                            AddressText(checksum.at) + (checksum.big_endian ? ":be" : "");
        return checksum;
    }

    void ReadQuelmHexOptions(const toml::table& root, CompressionOptions& options) {
        if (const auto* node = root.get("keep_segment_ff")) {
            if (const auto keep = values_.Boolean(*node, "keep_segment_ff"))
                options.OmitFFAtSegmentEnd = !*keep;
        }
        if (const auto* node = root.get("omit_line_ff")) {
            if (const auto omit = values_.Boolean(*node, "omit_line_ff"))
                options.OmitFFAtLineEnd = *omit;
        }
    }

    void ReadSRecordLayout(const toml::table& root, SRecordLayout& layout) {
        if (const auto* node = root.get("srec_type")) {
            const auto type = values_.Integer(*node, "srec_type", "3");
            if (type && (*type < 0 || *type > 3)) {
                values_.Fail(*node, "srec_type is " + std::to_string(*type) +
                                        "; it is 1, 2 or 3 (S1, S2 or S3 records), or 0 for the "
                                        "smallest that holds the addresses");
            } else if (type) {
                layout.data_type = static_cast<int>(*type);
            }
        }
        if (const auto* node = root.get("record_size")) {
            const auto size = values_.Integer(*node, "record_size", "32");
            // Without a type, the one chosen later may hold fewer: the S-record writer checks.
            const int type = std::max(layout.data_type, 1);
            const auto most = static_cast<std::int64_t>(MaxSRecordBytes(type));
            if (size && (*size < 1 || *size > most)) {
                const std::string holder = layout.data_type == 0
                                               ? "an S-record"
                                               : "an S" + std::to_string(type) + " record";
                values_.Fail(*node, "record_size is " + std::to_string(*size) + "; " + holder +
                                        " holds 1 to " + std::to_string(most) + " data bytes");
            } else if (size) {
                layout.record_bytes = static_cast<std::size_t>(*size);
            }
        }
    }

    RecipeValues values_;
    InputFileProblem problem_;
};

}  // namespace

Expected<MergePlan, RecipeError> ParseRecipe(std::string_view text, const std::string& folder,
                                             const InputFileProblem& problem) {
    const toml::parse_result parsed = ParseTomlSafely(text);
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        std::string description(error.description());
        if (description.empty()) description = "not TOML";
        // The usual way into it: a Windows path in a "..." string.
        if (description.find("escape sequence") != std::string::npos)
            description += "; " + std::string(kWindowsPathHint);
        return RecipeError{error.source().begin.line, std::move(description)};
    }
    return RecipeReader(folder, problem).Read(parsed.table());
}

Expected<MergePlan, RecipeError> ReadRecipe(const std::string& path) {
    if (!InputFileExists(path)) return RecipeError{0, NoInputFileReason(path)};
    std::string text(kMaxRecipeBytes + 1, '\0');
    try {
        NativeFile file = NativeFile::OpenInput(path);
        text.resize(file.Read(text.data(), text.size()));
        file.Close();
    } catch (const IoError& error) {
        const char* reason = IoErrorReason(error.code());
        return RecipeError{
            0, "cannot be read: " + std::string(reason != nullptr ? reason : error.what())};
    }
    if (text.size() > kMaxRecipeBytes) {
        return RecipeError{0, "longer than " + std::string(kMaxRecipeSize) +
                                  ", which no recipe is: is it the recipe?"};
    }
    return ParseRecipe(text, FolderOf(path));
}

}  // namespace binquelm
