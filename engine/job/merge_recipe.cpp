#include "job/merge_recipe.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "checksum/catalogue.h"
#include "formats/load/address_text.h"
#include "io/io_error.h"
#include "io/native_file.h"
#include "job/input_kind.h"
#include "job/merge_words.h"
#include "job/recipe_paths.h"

// The one file that includes toml++: headers only, so that nothing is linked and the Windows
// build takes the same headers; without exceptions, the parse result carrying the error; and
// without the writers of TOML, JSON and YAML, which reading a recipe never needs.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#define TOML_ENABLE_WINDOWS_COMPAT 0
#include <toml++/toml.h>

namespace binquelm {

namespace {

// A recipe is a page of text; anything longer was named by mistake (a firmware image, say).
constexpr std::size_t kMaxRecipeBytes = 1 << 20;
constexpr std::string_view kMaxRecipeSize = "1 MiB";

// The keys of each table, and how an error names the table.
struct Section {
    std::string_view name;    // "input": its keys are named "input.file"; "" for the top
    std::string_view header;  // "[[input]]"
    std::span<const std::string_view> keys;
};

constexpr std::array<std::string_view, 14> kTopKeys = {
    "base",  "to",   "output", "overlap",         "start",        "crop",      "exclude",
    "input", "fill", "crc",    "keep_segment_ff", "omit_line_ff", "srec_type", "record_size"};
constexpr std::array<std::string_view, 5> kInputKeys = {"file", "at", "kind", "shift", "range"};
constexpr std::array<std::string_view, 2> kFillKeys = {"byte", "range"};
constexpr std::array<std::string_view, 4> kCrcKeys = {"algorithm", "range", "at", "order"};

constexpr Section kTop{"", "", kTopKeys};
constexpr Section kInput{"input", "[[input]]", kInputKeys};
constexpr Section kFill{"fill", "[fill]", kFillKeys};
constexpr Section kCrc{"crc", "[[crc]]", kCrcKeys};
constexpr std::array<const Section*, 4> kSections = {&kTop, &kInput, &kFill, &kCrc};

// In a "..." string of TOML a backslash begins an escape, which most Windows paths hold.
constexpr std::string_view kWindowsPathHint =
    "in \"...\" a backslash begins an escape (\\f, \\b, \\u0000): write a Windows path in single "
    "quotes, 'C:\\firmware\\boot.hex'";

// What a value looks like, for the texts that ask for one.
constexpr std::string_view kAddressExample = "0x08000000";
constexpr std::string_view kRangeExample = "\"0x08000000..0x08020000\"";

bool Takes(const Section& section, std::string_view key) {
    return std::find(section.keys.begin(), section.keys.end(), key) != section.keys.end();
}

std::string Joined(std::span<const std::string_view> words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
        text += words[i];
    }
    return text;
}

// A text as a TOML basic string writes it, so that a key or value with quotes, line breaks or
// control characters in it shows what it is.
std::string Quoted(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            quoted += "\\u00";
            quoted += kDigits[byte >> 4];
            quoted += kDigits[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

std::string_view TypeName(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::table:
            return "a table";
        case toml::node_type::array:
            return node.as_array()->is_array_of_tables() ? "an array of tables" : "an array";
        case toml::node_type::string:
            return "a string";
        case toml::node_type::integer:
            return "an integer";
        case toml::node_type::floating_point:
            return "a float";
        case toml::node_type::boolean:
            return "a boolean";
        case toml::node_type::date:
            return "a date";
        case toml::node_type::time:
            return "a time";
        case toml::node_type::date_time:
            return "a date-time";
        case toml::node_type::none:
            break;
    }
    return "nothing";
}

const std::string* TextOf(const toml::node& node) {
    const auto* value = node.as_string();
    return value == nullptr ? nullptr : &value->get();
}

std::uint64_t LineOf(const toml::source_region& source) {
    return source.begin.line;
}

std::string FileProblem(const std::string& path) {
    return InputFileExists(path) ? std::string() : NoInputFileReason(path);
}

// Walks the parsed recipe into a plan, noting every fault on the way; the first line's is the
// one reported, so that a recipe is mended from the top.
class RecipeReader {
  public:
    RecipeReader(std::string_view folder, const InputFileProblem& problem)
        : folder_(folder), problem_(problem ? problem : InputFileProblem(FileProblem)) {}

    Expected<MergePlan, RecipeError> Read(const toml::table& root) {
        MergePlan plan;
        ReadTop(root, plan);
        if (errors_.empty()) return plan;
        // Line 0, the recipe as a whole, comes after every line.
        const auto rank = [](const RecipeError& e) {
            return e.line == 0 ? std::numeric_limits<std::uint64_t>::max() : e.line;
        };
        return *std::min_element(
            errors_.begin(), errors_.end(),
            [&](const RecipeError& a, const RecipeError& b) { return rank(a) < rank(b); });
    }

  private:
    void Fail(std::uint64_t line, std::string text) { errors_.push_back({line, std::move(text)}); }
    void Fail(const toml::node& node, std::string text) {
        Fail(LineOf(node.source()), std::move(text));
    }

    static std::string Named(const Section& section, std::string_view key) {
        return section.name.empty() ? std::string(key)
                                    : std::string(section.name) + "." + std::string(key);
    }

    void WrongType(const toml::node& node, const std::string& name, std::string_view wanted,
                   std::string_view example) {
        Fail(node, name + " is " + std::string(TypeName(node)) + "; it must be " +
                       std::string(wanted) + ": " + std::string(example));
    }

    void CheckKeys(const toml::table& table, const Section& section) {
        for (const auto& [key, node] : table) {
            if (Takes(section, key.str())) continue;
            std::string text = "unknown key " + Quoted(key.str());
            if (!section.header.empty()) text += " in " + std::string(section.header);
            text += section.header.empty() ? "; a recipe takes " : "; it takes ";
            text += Joined(section.keys);
            std::vector<std::string_view> elsewhere;
            for (const Section* other : kSections)
                if (other != &section && Takes(*other, key.str()))
                    elsewhere.push_back(other->header);
            if (!elsewhere.empty() && elsewhere.front().empty()) {
                text += " (" + std::string(key.str()) +
                        " belongs to the whole recipe: write it above the first [table])";
            } else if (!elsewhere.empty()) {
                text += " (" + std::string(key.str()) + " belongs in " + Joined(elsewhere) + ")";
            }
            Fail(LineOf(key.source()), std::move(text));
        }
    }

    // Each of these notes what is wrong and gives none when the value is not of its kind.
    std::optional<std::int64_t> Integer(const toml::node& node, const std::string& name,
                                        std::string_view example) {
        if (const auto* value = node.as_integer()) return value->get();
        WrongType(node, name, "an integer", example);
        return std::nullopt;
    }

    std::optional<std::uint64_t> Address(const toml::node& node, const std::string& name,
                                         std::string_view example = kAddressExample) {
        const auto value = Integer(node, name, example);
        if (!value) return std::nullopt;
        if (*value < 0) {
            Fail(node, name + " is " + std::to_string(*value) + "; an address is never negative");
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(*value);
    }

    const std::string* String(const toml::node& node, const std::string& name,
                              std::string_view example) {
        if (const std::string* text = TextOf(node)) return text;
        WrongType(node, name, "a string", example);
        return nullptr;
    }

    std::optional<bool> Boolean(const toml::node& node, const std::string& name) {
        if (const auto* value = node.as_boolean()) return value->get();
        WrongType(node, name, "a boolean", "true");
        return std::nullopt;
    }

    // A word the command line takes too, read by its parser.
    template <typename T>
    std::optional<T> ParsedWord(const toml::node& node, const std::string& name,
                                std::string_view example, Word<T> (*parse)(std::string_view)) {
        const std::string* text = String(node, name, example);
        if (text == nullptr) return std::nullopt;
        auto word = parse(*text);
        if (word) return std::move(*word);
        Fail(node, name + " " + Quoted(*text) + ": " + word.error().text);
        return std::nullopt;
    }

    std::optional<ByteRange> Range(const toml::node& node, const std::string& name) {
        return ParsedWord(node, name, kRangeExample, &ParseRangeWord);
    }

    // A file name; relative ones are read from the recipe's folder.
    std::optional<std::string> Path(const toml::node& node, const std::string& name,
                                    std::string_view example) {
        const std::string* text = String(node, name, example);
        if (text == nullptr) return std::nullopt;
        if (text->empty()) {
            Fail(node, name + " is empty; it must name a file: " + std::string(example));
            return std::nullopt;
        }
        // NUL would end the name early, opening another file than the one written; the others
        // are what a Windows path in a "..." string turns into: "C:\firmware" holds a form feed.
        const auto control = [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        };
        if (std::any_of(text->begin(), text->end(), control)) {
            Fail(node, name + " " + Quoted(*text) + " holds a control character; " +
                           std::string(kWindowsPathHint));
            return std::nullopt;
        }
        return JoinedPath(folder_, *text);
    }

    void ReadTop(const toml::table& root, MergePlan& plan) {
        CheckKeys(root, kTop);
        if (const auto* node = root.get("base"))
            if (const auto base = Address(*node, "base")) plan.base = *base;
        if (const auto* node = root.get("to"))
            if (const auto form = ParsedWord(*node, "to", "\"quelm\"", &ParseFormWord))
                plan.form = *form;
        if (const auto* node = root.get("overlap")) {
            if (const auto overlap = ParsedWord(*node, "overlap", "\"error\"", &ParseOverlapWord))
                plan.overlap = *overlap;
        }
        if (const auto* node = root.get("output")) {
            const std::string* text = TextOf(*node);
            // The command line's "-": standard output.
            if (text != nullptr && *text == "-") {
                plan.output = "-";
            } else if (const auto path = Path(*node, "output", "\"factory.hex\"")) {
                plan.output = *path;
            }
        } else {
            Fail(0, "no output: name it, as output = \"factory.hex\"");
        }
        if (const auto* node = root.get("start"))
            if (const auto start = Address(*node, "start")) plan.start_address = *start;
        if (const auto* node = root.get("crop")) plan.crop = Ranges(*node, "crop");
        if (const auto* node = root.get("exclude")) plan.exclude = Ranges(*node, "exclude");
        ReadQuelmHexOptions(root, plan.options);
        ReadSRecordLayout(root, plan.srecords);

        if (const auto* node = root.get("input")) {
            for (const toml::table* table : Tables(*node, kInput))
                if (auto input = ReadInput(*table)) plan.inputs.push_back(std::move(*input));
        } else {
            Fail(0, "no input: name each, as [[input]] with file = \"boot.hex\"");
        }
        if (const auto* node = root.get("fill")) {
            if (const auto* table = node->as_table()) {
                plan.fill = ReadFill(*table);
            } else {
                WrongType(*node, "fill", "a table", "[fill]");
            }
        }
        if (const auto* node = root.get("crc")) {
            for (const toml::table* table : Tables(*node, kCrc))
                if (auto checksum = ReadChecksum(*table)) plan.checksums.push_back(*checksum);
        }
    }

    std::vector<ByteRange> Ranges(const toml::node& node, const std::string& name) {
        std::vector<ByteRange> ranges;
        const auto* array = node.as_array();
        if (array == nullptr) {
            WrongType(node, name, "an array of ranges", "[" + std::string(kRangeExample) + "]");
            return ranges;
        }
        for (const toml::node& each : *array) {
            if (!each.is_string()) {
                Fail(each, name + " holds " + std::string(TypeName(each)) +
                               "; each range must be a string: " + std::string(kRangeExample));
            } else if (const auto range = Range(each, name)) {
                ranges.push_back(*range);
            }
        }
        return ranges;
    }

    // The tables of [[input]] or [[crc]]; inline tables in an array are the same to TOML.
    std::vector<const toml::table*> Tables(const toml::node& node, const Section& section) {
        std::vector<const toml::table*> tables;
        const std::string name(section.name);
        const auto* array = node.as_array();
        if (array == nullptr) {
            WrongType(node, name, "an array of tables", section.header);
            return tables;
        }
        if (array->empty() && &section == &kInput)
            Fail(node, "no input: name each, as [[input]] with file = \"boot.hex\"");
        for (const toml::node& each : *array) {
            if (const auto* table = each.as_table()) {
                tables.push_back(table);
            } else {
                Fail(each, name + " holds " + std::string(TypeName(each)) + "; each " + name +
                               " must be a table: " + std::string(section.header));
            }
        }
        return tables;
    }

    void Missing(const toml::table& table, const Section& section, std::string_view key,
                 std::string_view example) {
        Fail(table, std::string(section.header) + " has no " + std::string(key) + ": add " +
                        std::string(key) + " = " + std::string(example));
    }

    std::optional<MergeInput> ReadInput(const toml::table& table) {
        CheckKeys(table, kInput);
        MergeInput input;
        bool whole = true;
        const auto* file = table.get("file");
        constexpr std::string_view kFileExample = "\"boot.hex\"";
        if (file == nullptr) {
            Missing(table, kInput, "file", kFileExample);
            whole = false;
        } else if (const auto path = Path(*file, "input.file", kFileExample)) {
            input.path = *path;
            input.shown_as = file->as_string()->get();
            if (const std::string why = problem_(input.path); !why.empty()) {
                std::string text = "input.file " + Quoted(input.shown_as) + ": " + why;
                if (input.path != input.shown_as) text += " (" + input.path + ")";
                Fail(*file, std::move(text));
            }
        } else {
            whole = false;
        }
        if (const auto* node = table.get("at")) {
            const auto at = Address(*node, "input.at", "0x0801F000");
            whole = whole && at;
            input.at = at;
        }
        if (const auto* node = table.get("kind")) {
            const std::string* word = String(*node, "input.kind", "\"bin\"");
            if (word != nullptr) input.kind = InputKindFromWord(*word);
            if (word != nullptr && !input.kind) {
                Fail(*node, "input.kind " + Quoted(*word) +
                                ": the kind is bin, dump, quelm, ihex, srec or elf");
            }
            whole = whole && input.kind;
        }
        if (const auto* node = table.get("shift")) {
            const auto shift = Shift(*node);
            whole = whole && shift;
            input.shift = shift.value_or(0);
        }
        if (const auto* node = table.get("range")) {
            input.range = Range(*node, "input.range");
            whole = whole && input.range;
        }
        if (!whole) return std::nullopt;
        return input;
    }

    // An integer, or a text with its sign, which can be hexadecimal: "-0x1000".
    std::optional<std::int64_t> Shift(const toml::node& node) {
        const std::string name = "input.shift";
        if (const auto* value = node.as_integer()) return value->get();
        const auto* string = node.as_string();
        if (string == nullptr) {
            WrongType(node, name, "an integer or a string", "-4096 or \"-0x1000\"");
            return std::nullopt;
        }
        std::string_view text = string->get();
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
        Fail(node, name + " " + Quoted(string->get()) + ": " + why);
        return std::nullopt;
    }

    std::optional<MergeFill> ReadFill(const toml::table& table) {
        CheckKeys(table, kFill);
        MergeFill fill;
        bool whole = true;
        if (const auto* node = table.get("byte")) {
            const auto byte = Integer(*node, "fill.byte", "0xFF");
            if (byte && (*byte < 0 || *byte > 0xFF))
                Fail(*node, "fill.byte is " + std::to_string(*byte) + "; a byte is 0 to 0xFF");
            whole = whole && byte && *byte >= 0 && *byte <= 0xFF;
            if (whole) fill.byte = static_cast<std::uint8_t>(*byte);
        }
        if (const auto* node = table.get("range")) {
            fill.range = Range(*node, "fill.range");
            whole = whole && fill.range;
        }
        if (!whole) return std::nullopt;
        return fill;
    }

    std::optional<MergeChecksum> ReadChecksum(const toml::table& table) {
        CheckKeys(table, kCrc);
        MergeChecksum checksum;
        bool whole = true;
        const auto* algorithm = table.get("algorithm");
        const auto* range = table.get("range");
        const auto* at = table.get("at");
        constexpr std::string_view kAlgorithmExample = "\"CRC-32/ISO-HDLC\"";
        if (algorithm == nullptr) Missing(table, kCrc, "algorithm", kAlgorithmExample);
        if (range == nullptr) Missing(table, kCrc, "range", kRangeExample);
        if (at == nullptr) Missing(table, kCrc, "at", "0x0801FFFC");
        whole = algorithm != nullptr && range != nullptr && at != nullptr;

        if (algorithm != nullptr) {
            const std::string* name = String(*algorithm, "crc.algorithm", kAlgorithmExample);
            if (name != nullptr) {
                checksum.algorithm = *name;
                if (const auto found = checksum::FindAlgorithm(*name); !found) {
                    Fail(*algorithm,
                         "crc.algorithm " + Quoted(*name) + ": " + found.error().Text());
                    whole = false;
                }
            }
            whole = whole && name != nullptr;
        }
        const std::string* range_text = nullptr;
        if (range != nullptr) {
            range_text = TextOf(*range);
            const auto read = Range(*range, "crc.range");
            whole = whole && read;
            if (read) checksum.range = *read;
        }
        if (at != nullptr) {
            const auto place = Address(*at, "crc.at", "0x0801FFFC");
            whole = whole && place;
            checksum.at = place.value_or(0);
        }
        if (const auto* node = table.get("order")) {
            const std::string* order = String(*node, "crc.order", "\"le\"");
            if (order != nullptr && *order != "le" && *order != "be")
                Fail(*node, "crc.order " + Quoted(*order) + ": the byte order is le or be");
            whole = whole && order != nullptr && (*order == "le" || *order == "be");
            checksum.big_endian = order != nullptr && *order == "be";
        }
        if (!whole) return std::nullopt;
        // As the command line would name it, for the merge's messages.
        checksum.shown_as = checksum.algorithm + ":" + *range_text + "@" +
                            AddressText(checksum.at) + (checksum.big_endian ? ":be" : "");
        return checksum;
    }

    void ReadQuelmHexOptions(const toml::table& root, CompressionOptions& options) {
        if (const auto* node = root.get("keep_segment_ff"))
            if (const auto keep = Boolean(*node, "keep_segment_ff"))
                options.OmitFFAtSegmentEnd = !*keep;
        if (const auto* node = root.get("omit_line_ff"))
            if (const auto omit = Boolean(*node, "omit_line_ff")) options.OmitFFAtLineEnd = *omit;
    }

    void ReadSRecordLayout(const toml::table& root, SRecordLayout& layout) {
        if (const auto* node = root.get("srec_type")) {
            const auto type = Integer(*node, "srec_type", "3");
            if (type && (*type < 0 || *type > 3)) {
                Fail(*node, "srec_type is " + std::to_string(*type) +
                                "; it is 1, 2 or 3 (S1, S2 or S3 records), or 0 for the smallest "
                                "that holds the addresses");
            } else if (type) {
                layout.data_type = static_cast<int>(*type);
            }
        }
        if (const auto* node = root.get("record_size")) {
            const auto size = Integer(*node, "record_size", "32");
            // The type chosen later may allow fewer: the S-record writer checks again.
            const int type = std::max(layout.data_type, 1);
            const auto most = static_cast<std::int64_t>(MaxSRecordBytes(type));
            if (size && (*size < 1 || *size > most)) {
                const std::string holder = layout.data_type == 0
                                               ? "an S-record"
                                               : "an S" + std::to_string(type) + " record";
                Fail(*node, "record_size is " + std::to_string(*size) + "; " + holder +
                                " holds 1 to " + std::to_string(most) + " data bytes");
            } else if (size) {
                layout.record_bytes = static_cast<std::size_t>(*size);
            }
        }
    }

    std::string folder_;
    InputFileProblem problem_;
    std::vector<RecipeError> errors_;
};

}  // namespace

Expected<MergePlan, RecipeError> ParseRecipe(std::string_view text, const std::string& folder,
                                             const InputFileProblem& problem) {
    const toml::parse_result parsed = toml::parse(text);
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        std::string description(error.description());
        if (description.empty()) description = "not TOML";
        // The usual way into it: a Windows path in a string where '\' begins an escape.
        if (description.find("escape sequence") != std::string::npos) {
            description += "; " + std::string(kWindowsPathHint);
        }
        return RecipeError{LineOf(error.source()), std::move(description)};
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
    return ParseRecipe(text, FolderOf(path), {});
}

}  // namespace binquelm
