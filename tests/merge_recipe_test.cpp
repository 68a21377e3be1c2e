// Merge recipes: the issue's example read into its plan field by field, every other key, each
// refusal with its text and line, paths on POSIX and Windows, and the same plan every time.

#include "job/merge_recipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/hex_text.h"
#include "checksum/catalogue.h"
#include "test_support.h"

namespace binquelm {
namespace {

using testing::FilePath;
using testing::PathText;
using testing::TempDir;
using testing::WriteFile;

#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

constexpr std::string_view kIssueExample = R"(base = 0x08000000
to = "quelm"            # quelm | bin | dump | srec
output = "factory.hex"
overlap = "error"       # error | same | later | earlier
[[input]]
file = "boot.hex"
[[input]]
file = "config.bin"
at = 0x0801F000
[fill]
byte = 0xFF
range = "0x08000000..0x08020000"
[[crc]]
algorithm = "CRC-32/ISO-HDLC"
range = "0x08000000..0x0801FFFC"
at = 0x0801FFFC
order = "le"
)";

// Every input file is there, except those whose name holds "missing", which are not.
std::string MissingByName(const std::string& path) {
    return path.find("missing") == std::string::npos ? std::string() : "no such file";
}

Expected<MergePlan, RecipeError> Parse(std::string_view text, const std::string& folder = "") {
    return ParseRecipe(text, folder, MissingByName);
}

std::string Hex(std::uint64_t value) {
    return AddressText(value);
}

std::string RangeText(const std::optional<ByteRange>& range) {
    return range ? Hex(range->first) + "-" + Hex(range->last) : "none";
}

// Every field of a plan, a line each, so that two plans compare with a readable difference.
std::string PlanText(const MergePlan& plan) {
    std::ostringstream out;
    for (const MergeInput& input : plan.inputs) {
        out << "input " << input.path << " shown as " << input.shown_as << " kind "
            << (input.kind ? static_cast<int>(*input.kind) : -1) << " at "
            << (input.at ? Hex(*input.at) : "none") << " shift " << input.shift << " range "
            << RangeText(input.range) << "\n";
    }
    out << "base " << Hex(plan.base) << " overlap " << static_cast<int>(plan.overlap) << "\n";
    for (const ByteRange& range : plan.crop)
        out << "crop " << RangeText(range) << "\n";
    for (const ByteRange& range : plan.exclude)
        out << "exclude " << RangeText(range) << "\n";
    if (plan.fill)
        out << "fill " << int{plan.fill->byte} << " " << RangeText(plan.fill->range) << "\n";
    for (const MergeChecksum& checksum : plan.checksums) {
        out << "checksum " << checksum.algorithm << " " << RangeText(checksum.range) << " at "
            << Hex(checksum.at) << (checksum.big_endian ? " be" : " le") << " shown as "
            << checksum.shown_as << "\n";
    }
    out << "start " << (plan.start_address ? Hex(*plan.start_address) : "none") << " form "
        << static_cast<int>(plan.form) << " output " << plan.output << "\n";
    out << "segment ff " << plan.options.OmitFFAtSegmentEnd << " line ff "
        << plan.options.OmitFFAtLineEnd << " srec " << plan.srecords.data_type << "/"
        << plan.srecords.record_bytes << "\n";
    return out.str();
}

// A folder holding a recipe and the files it names.
struct RecipeFolder {
    TempDir dir;

    std::string Write(const std::string& name, std::string_view content = "x") {
        const std::string path = dir / name;
        std::filesystem::create_directories(FilePath(path).parent_path());
        WriteFile(path, content);
        return path;
    }
    Expected<MergePlan, RecipeError> Read(std::string_view recipe) {
        return ReadRecipe(Write("factory.toml", recipe));
    }
};

// ---- The issue's example --------------------------------------------------------------------

TEST(RecipeExample, GivesThePlanItDescribes) {
    RecipeFolder folder;
    const std::string boot = folder.Write("boot.hex", ":00000001FF\n");
    const std::string config = folder.Write("config.bin", "cfg");
    const auto plan = folder.Read(kIssueExample);
    ASSERT_TRUE(plan) << plan.error().line << ": " << plan.error().text;

    EXPECT_EQ(plan->base, 0x08000000u);
    EXPECT_EQ(plan->form, OutputForm::kQuelmHex);
    EXPECT_EQ(plan->output, folder.dir / "factory.hex");
    EXPECT_EQ(plan->overlap, OverlapPolicy::kError);
    ASSERT_EQ(plan->inputs.size(), 2u);
    EXPECT_EQ(plan->inputs[0].path, boot);
    EXPECT_EQ(plan->inputs[0].shown_as, "boot.hex");
    EXPECT_FALSE(plan->inputs[0].kind);
    EXPECT_FALSE(plan->inputs[0].at);
    EXPECT_EQ(plan->inputs[0].shift, 0);
    EXPECT_FALSE(plan->inputs[0].range);
    EXPECT_EQ(plan->inputs[1].path, config);
    EXPECT_EQ(plan->inputs[1].shown_as, "config.bin");
    EXPECT_EQ(plan->inputs[1].at, 0x0801F000u);
    EXPECT_FALSE(plan->inputs[1].kind);
    ASSERT_TRUE(plan->fill);
    EXPECT_EQ(plan->fill->byte, 0xFF);
    EXPECT_EQ(plan->fill->range, (ByteRange{0x08000000, 0x0801FFFF}));
    ASSERT_EQ(plan->checksums.size(), 1u);
    EXPECT_EQ(plan->checksums[0].algorithm, "CRC-32/ISO-HDLC");
    EXPECT_EQ(plan->checksums[0].range, (ByteRange{0x08000000, 0x0801FFFB}));
    EXPECT_EQ(plan->checksums[0].at, 0x0801FFFCu);
    EXPECT_FALSE(plan->checksums[0].big_endian);
    EXPECT_EQ(plan->checksums[0].shown_as, "CRC-32/ISO-HDLC:0x08000000..0x0801FFFC@0x0801FFFC");
    // What the example leaves out stays as a plan without it has it.
    EXPECT_TRUE(plan->crop.empty());
    EXPECT_TRUE(plan->exclude.empty());
    EXPECT_FALSE(plan->start_address);
    EXPECT_TRUE(plan->options.OmitFFAtSegmentEnd);
    EXPECT_FALSE(plan->options.OmitFFAtLineEnd);
    EXPECT_EQ(plan->srecords.data_type, 0);
    EXPECT_EQ(plan->srecords.record_bytes, 16u);
}

// Every key the example leaves out, each away from its default.
TEST(RecipeKeys, EveryOtherKeyReachesThePlan) {
    const auto good = Parse(R"(to = "srec"
output = "-"
overlap = "later"
start = 0x08000199
crop = ["0x08000000..0x08010000", "0x08018000+0x1000"]
exclude = ["0x08004000+16"]
keep_segment_ff = true
omit_line_ff = true
srec_type = 2
record_size = 32
[[input]]
file = "app.elf"
kind = "elf"
shift = -4096
range = "0x08001000..0x08002000"
[[input]]
file = "cal.hex"
kind = "quelm"
at = 0
shift = "-0x10"
[fill]
range = "0x08000000+0x20000"
[[crc]]
algorithm = "crc-16/xmodem"
range = "0x08000000..0x08001000"
at = 0x08001000
order = "be"
[[crc]]
algorithm = "SUM-8"
range = "0x08001002+2"
at = 0x08001004
)",
                            "recipes");
    ASSERT_TRUE(good) << good.error().line << ": " << good.error().text;
    const std::string folder = std::string("recipes") + kSeparator;
    EXPECT_EQ(PlanText(*good),
              "input " + folder + "app.elf shown as app.elf kind " +
                  std::to_string(int(ContentKind::kElf)) +
                  " at none shift -4096 range 0x08001000-0x08001FFF\n"
                  "input " +
                  folder + "cal.hex shown as cal.hex kind " +
                  std::to_string(int(ContentKind::kQuelmHex)) +
                  " at 0x00000000 shift -16 range none\n"
                  "base 0x00000000 overlap " +
                  std::to_string(int(OverlapPolicy::kLater)) +
                  "\n"
                  "crop 0x08000000-0x0800FFFF\n"
                  "crop 0x08018000-0x08018FFF\n"
                  "exclude 0x08004000-0x0800400F\n"
                  "fill 255 0x08000000-0x0801FFFF\n"
                  "checksum crc-16/xmodem 0x08000000-0x08000FFF at 0x08001000 be shown as "
                  "crc-16/xmodem:0x08000000..0x08001000@0x08001000:be\n"
                  "checksum SUM-8 0x08001002-0x08001003 at 0x08001004 le shown as "
                  "SUM-8:0x08001002+2@0x08001004\n"
                  "start 0x08000199 form " +
                  std::to_string(int(OutputForm::kSRecords)) +
                  " output -\n"
                  "segment ff 0 line ff 1 srec 2/32\n");
}

// TOML's other ways of writing the same tables give the same plan.
TEST(RecipeKeys, InlineTablesAndDottedKeysAreTheSameAsHeaders) {
    const auto headers = Parse(
        "output = \"o\"\n[[input]]\nfile = \"a.hex\"\nshift = \"+0x10\"\n"
        "[[input]]\nfile = \"b.bin\"\nat = 0x100\n[fill]\nbyte = 0\n"
        "[[crc]]\nalgorithm = \"CRC-32\"\nrange = \"0x100+4\"\nat = 0x104\n");
    const auto inline_tables = Parse(
        "output = \"o\"\ninput = [{ file = \"a.hex\", shift = 16 }, { file = \"b.bin\", at = 256 "
        "}]\n"
        "fill.byte = 0\ncrc = [{ algorithm = \"CRC-32\", range = \"0x100+4\", at = 0x104 }]\n");
    ASSERT_TRUE(headers) << headers.error().text;
    ASSERT_TRUE(inline_tables) << inline_tables.error().text;
    EXPECT_EQ(PlanText(*inline_tables), PlanText(*headers));
    EXPECT_EQ(headers->inputs[0].shift, 16);
}

TEST(RecipeKeys, EachWordGivesItsValue) {
    const auto form = [](std::string_view word) {
        const auto plan =
            Parse("to = \"" + std::string(word) + "\"\noutput = \"o\"\n[[input]]\nfile = \"i\"\n");
        return plan ? static_cast<int>(plan->form) : -1;
    };
    EXPECT_EQ(form("quelm"), static_cast<int>(OutputForm::kQuelmHex));
    EXPECT_EQ(form("bin"), static_cast<int>(OutputForm::kBinary));
    EXPECT_EQ(form("dump"), static_cast<int>(OutputForm::kHexDump));
    EXPECT_EQ(form("srec"), static_cast<int>(OutputForm::kSRecords));

    const auto overlap = [](std::string_view word) {
        const auto plan = Parse("overlap = \"" + std::string(word) +
                                "\"\noutput = \"o\"\n[[input]]\nfile = \"i\"\n");
        return plan ? static_cast<int>(plan->overlap) : -1;
    };
    EXPECT_EQ(overlap("error"), static_cast<int>(OverlapPolicy::kError));
    EXPECT_EQ(overlap("same"), static_cast<int>(OverlapPolicy::kSame));
    EXPECT_EQ(overlap("later"), static_cast<int>(OverlapPolicy::kLater));
    EXPECT_EQ(overlap("earlier"), static_cast<int>(OverlapPolicy::kEarlier));

    const auto kind = [](std::string_view word) {
        const auto plan = Parse("output = \"o\"\n[[input]]\nfile = \"i\"\nkind = \"" +
                                std::string(word) + "\"\n");
        return plan && plan->inputs[0].kind ? static_cast<int>(*plan->inputs[0].kind) : -1;
    };
    EXPECT_EQ(kind("bin"), static_cast<int>(ContentKind::kBinary));
    EXPECT_EQ(kind("dump"), static_cast<int>(ContentKind::kHexDump));
    EXPECT_EQ(kind("quelm"), static_cast<int>(ContentKind::kQuelmHex));
    EXPECT_EQ(kind("ihex"), static_cast<int>(ContentKind::kIntelHex));
    EXPECT_EQ(kind("srec"), static_cast<int>(ContentKind::kSRecord));
    EXPECT_EQ(kind("elf"), static_cast<int>(ContentKind::kElf));
}

// ---- Refusals ------------------------------------------------------------------------------

struct Refusal {
    const char* name;
    std::string_view recipe;
    std::uint64_t line;
    std::string text;
};

void PrintTo(const Refusal& row, std::ostream* os) {
    *os << row.name;
}

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, NameTheLineAndWhatIsWrong) {
    const auto plan = Parse(GetParam().recipe, "recipes");
    ASSERT_FALSE(plan) << PlanText(*plan);
    EXPECT_EQ(plan.error().line, GetParam().line);
    EXPECT_EQ(plan.error().text, GetParam().text);
}

const std::string kHint =
    "in \"...\" a backslash begins an escape (\\f, \\b, \\u0000): write a Windows path in single "
    "quotes, 'C:\\firmware\\boot.hex'";

const std::string kTopKeyList =
    "base, to, output, overlap, start, crop, exclude, input, fill, crc, keep_segment_ff, "
    "omit_line_ff, srec_type and record_size";

INSTANTIATE_TEST_SUITE_P(
    Texts, Refusals,
    ::testing::Values(
        // Keys nothing takes.
        Refusal{"UnknownTopKey",
                "outptu = \"o.hex\"\noutput = \"o.hex\"\n[[input]]\nfile = \"i\"\n", 1,
                "unknown key \"outptu\"; a recipe takes " + kTopKeyList},
        Refusal{"UnknownInputKey", "output = \"o\"\n[[input]]\nfile = \"i\"\nadress = 0x100\n", 4,
                "unknown key \"adress\" in [[input]]; it takes file, at, kind, shift and range"},
        Refusal{"UnknownFillKey", "output = \"o\"\n[[input]]\nfile = \"i\"\n[fill]\nvalue = 0\n", 5,
                "unknown key \"value\" in [fill]; it takes byte and range"},
        Refusal{"UnknownCrcKey",
                "output = \"o\"\n[[input]]\nfile = \"i\"\n[[crc]]\nalgorithm = \"CRC-32\"\n"
                "range = \"0..4\"\nat = 4\nendian = \"be\"\n",
                8, "unknown key \"endian\" in [[crc]]; it takes algorithm, range, at and order"},
        // A required key misspelt is told as the unknown key it is, not as the key missing.
        Refusal{"MisspeltInputFile", "output = \"o\"\n[[input]]\nat = 0x100\nfil = \"boot.hex\"\n",
                4, "unknown key \"fil\" in [[input]]; it takes file, at, kind, shift and range"},
        Refusal{"MisspeltCrcAlgorithm",
                "output = \"o\"\n[[input]]\nfile = \"i\"\n[[crc]]\nrange = \"0..4\"\nat = 4\n"
                "algoritm = \"CRC-32\"\n",
                7, "unknown key \"algoritm\" in [[crc]]; it takes algorithm, range, at and order"},
        // TOML puts a key below a table header into that table.
        Refusal{"TopKeyBelowATable", "[[input]]\nfile = \"i\"\noutput = \"o\"\n", 3,
                "unknown key \"output\" in [[input]]; it takes file, at, kind, shift and range "
                "(output belongs to the whole recipe: write it above the first [table])"},
        Refusal{
            "InputKeyAtTheTop", "output = \"o\"\nfile = \"i\"\n", 2,
            "unknown key \"file\"; a recipe takes " + kTopKeyList + " (file belongs in [[input]])"},
        Refusal{"KeyOfSeveralTables", "output = \"o\"\nrange = \"0..1\"\n[[input]]\nfile = \"i\"\n",
                2,
                "unknown key \"range\"; a recipe takes " + kTopKeyList +
                    " (range belongs in [[input]], [fill] and [[crc]])"},
        Refusal{"QuotedKey", "output = \"o\"\n\"a\\tb\" = 1\n[[input]]\nfile = \"i\"\n", 2,
                "unknown key \"a\\u0009b\"; a recipe takes " + kTopKeyList},
        // Values of the wrong type, one of each kind.
        Refusal{"AddressAsString",
                "base = \"0x08000000\"\noutput = \"o\"\n[[input]]\nfile = \"i\"\n", 1,
                "base is a string; it must be an integer: 0x08000000"},
        Refusal{"AddressAsFloat", "base = 1.5\noutput = \"o\"\n[[input]]\nfile = \"i\"\n", 1,
                "base is a float; it must be an integer: 0x08000000"},
        Refusal{"WordAsInteger", "to = 1\noutput = \"o\"\n[[input]]\nfile = \"i\"\n", 1,
                "to is an integer; it must be a string: \"quelm\""},
        Refusal{"PathAsArray", "output = [\"o\"]\n[[input]]\nfile = \"i\"\n", 1,
                "output is an array; it must be a string: \"factory.hex\""},
        Refusal{"BooleanAsString",
                "output = \"o\"\nkeep_segment_ff = \"yes\"\n[[input]]\nfile = \"i\"\n", 2,
                "keep_segment_ff is a string; it must be a boolean: true"},
        Refusal{"RangesAsString", "output = \"o\"\ncrop = \"0x0..0x10\"\n[[input]]\nfile = \"i\"\n",
                2, "crop is a string; it must be an array of ranges: [\"0x08000000..0x08020000\"]"},
        Refusal{"RangeInAnArrayAsInteger",
                "output = \"o\"\nexclude = [\n  \"0..4\",\n  16,\n]\n[[input]]\nfile = \"i\"\n", 4,
                "exclude holds an integer; each range must be a string: "
                "\"0x08000000..0x08020000\""},
        Refusal{"InputAsOneTable", "output = \"o\"\n[input]\nfile = \"i\"\n", 2,
                "input is a table; it must be an array of tables: [[input]]"},
        Refusal{"InputNotATable", "output = \"o\"\ninput = [\"i.bin\"]\n", 2,
                "input holds a string; each input must be a table: [[input]]"},
        Refusal{"FillAsArrayOfTables",
                "output = \"o\"\n[[input]]\nfile = \"i\"\n[[fill]]\nbyte = 0\n", 4,
                "fill is an array of tables; it must be a table: [fill]"},
        Refusal{"CrcAsTable", "output = \"o\"\n[[input]]\nfile = \"i\"\n[crc]\nat = 0\n", 4,
                "crc is a table; it must be an array of tables: [[crc]]"},
        Refusal{"InputAddressAsString",
                "output = \"o\"\n[[input]]\nfile = \"i\"\nat = \"0x0801F000\"\n", 4,
                "input.at is a string; it must be an integer: 0x0801F000"},
        Refusal{"ShiftAsBoolean", "output = \"o\"\n[[input]]\nfile = \"i\"\nshift = true\n", 4,
                "input.shift is a boolean; it must be an integer or a string: -4096 or "
                "\"-0x1000\""},
        Refusal{"ByteAsString",
                "output = \"o\"\n[[input]]\nfile = \"i\"\n[fill]\nbyte = \"0xFF\"\n", 5,
                "fill.byte is a string; it must be an integer: 0xFF"},
        Refusal{"DateAsAddress", "output = \"o\"\nstart = 2024-05-01\n[[input]]\nfile = \"i\"\n", 2,
                "start is a date; it must be an integer: 0x08000000"},
        // Numbers out of their bounds.
        Refusal{"NegativeBase", "base = -1\noutput = \"o\"\n[[input]]\nfile = \"i\"\n", 1,
                "base is -1; an address is never negative"},
        Refusal{"NegativeInputAddress", "output = \"o\"\n[[input]]\nfile = \"i\"\nat = -4096\n", 4,
                "input.at is -4096; an address is never negative"},
        Refusal{"ByteTooLarge", "output = \"o\"\n[[input]]\nfile = \"i\"\n[fill]\nbyte = 0x100\n",
                5, "fill.byte is 256; a byte is 0 to 0xFF"},
        Refusal{"SRecordTypeUnknown", "output = \"o\"\nsrec_type = 4\n[[input]]\nfile = \"i\"\n", 2,
                "srec_type is 4; it is 1, 2 or 3 (S1, S2 or S3 records), or 0 for the smallest "
                "that holds the addresses"},
        Refusal{"RecordSizeTooLarge",
                "output = \"o\"\nrecord_size = 253\n[[input]]\nfile = \"i\"\n", 2,
                "record_size is 253; an S-record holds 1 to 252 data bytes"},
        Refusal{"RecordSizeTooLargeForItsType",
                "output = \"o\"\nsrec_type = 3\nrecord_size = 251\n[[input]]\nfile = \"i\"\n", 3,
                "record_size is 251; an S3 record holds 1 to 250 data bytes"},
        Refusal{"RecordSizeZero", "output = \"o\"\nrecord_size = 0\n[[input]]\nfile = \"i\"\n", 2,
                "record_size is 0; an S-record holds 1 to 252 data bytes"},
        Refusal{"ShiftTooLarge",
                "output = \"o\"\n[[input]]\nfile = \"i\"\nshift = \"-0x8000000000000000\"\n", 4,
                "input.shift \"-0x8000000000000000\": more than a shift of 63 bits can move"},
        // Words their parsers refuse, with the parser's text.
        Refusal{"RangeEndBeforeStart",
                "output = \"o\"\n[[input]]\nfile = \"i\"\n[fill]\nrange = \"0x10..0x08\"\n", 5,
                "fill.range \"0x10..0x08\": END is not after START: the range would hold no byte"},
        Refusal{"RangeWithoutDots",
                "output = \"o\"\n[[input]]\nfile = \"i\"\nrange = \"0x08000000\"\n", 4,
                "input.range \"0x08000000\": a range is START..END (END not included) or "
                "START+LENGTH"},
        Refusal{"RangeWithLeadingZero",
                "output = \"o\"\ncrop = [\"08000000..0x08010000\"]\n[[input]]\nfile = \"i\"\n", 2,
                "crop \"08000000..0x08010000\": START: a leading 0 without 0x is ambiguous; write "
                "0x08000000 for a hexadecimal address or 8000000 for a decimal one"},
        Refusal{"ShiftWithoutNumber", "output = \"o\"\n[[input]]\nfile = \"i\"\nshift = \"-0x\"\n",
                4, "input.shift \"-0x\": not an address: hex with 0x (0x08000000) or decimal"},
        Refusal{"UnknownForm", "to = \"hex\"\noutput = \"o\"\n[[input]]\nfile = \"i\"\n", 1,
                "to \"hex\": the output form is quelm, bin, dump or srec"},
        Refusal{"UnknownOverlap", "overlap = \"first\"\noutput = \"o\"\n[[input]]\nfile = \"i\"\n",
                1, "overlap \"first\": the overlap policy is error, same, later or earlier"},
        Refusal{"UnknownKind", "output = \"o\"\n[[input]]\nfile = \"i\"\nkind = \"hex\"\n", 4,
                "input.kind \"hex\": the kind is bin, dump, quelm, ihex, srec or elf"},
        Refusal{"ChecksumOrder",
                "output = \"o\"\n[[input]]\nfile = \"i\"\n[[crc]]\nalgorithm = \"CRC-32\"\n"
                "range = \"0..4\"\nat = 4\norder = \"little\"\n",
                8, "crc.order \"little\": the byte order is le or be"},
        Refusal{"ChecksumAlgorithm",
                "output = \"o\"\n[[input]]\nfile = \"i\"\n[[crc]]\nalgorithm = \"CRC-31\"\n"
                "range = \"0..4\"\nat = 4\n",
                5, "crc.algorithm \"CRC-31\": " + checksum::FindAlgorithm("CRC-31").error().Text()},
        Refusal{"ChecksumWithoutAddress",
                "output = \"o\"\n[[input]]\nfile = \"i\"\n[[crc]]\nalgorithm = \"CRC-32\"\n"
                "range = \"0..4\"\n",
                4, "[[crc]] has no at: add at = 0x0801FFFC"},
        // Files.
        Refusal{"InputWithoutFile", "output = \"o\"\n[[input]]\nat = 0\n", 2,
                "[[input]] has no file: add file = \"boot.hex\""},
        Refusal{"MissingFile", "output = \"o\"\n[[input]]\nfile = \"sub/missing.bin\"\n", 3,
                "input.file \"sub/missing.bin\": no such file (recipes" +
                    std::string(1, kSeparator) + "sub/missing.bin)"},
        Refusal{"EmptyFile", "output = \"o\"\n[[input]]\nfile = \"\"\n", 3,
                "input.file is empty; it must name a file: \"boot.hex\""},
        Refusal{"EmptyOutput", "output = ''\n[[input]]\nfile = \"i\"\n", 1,
                "output is empty; it must name a file: \"factory.hex\""},
        Refusal{"NulInAName", "output = \"o\"\n[[input]]\nfile = \"boot.bin\\u0000.txt\"\n", 3,
                "input.file \"boot.bin\\u0000.txt\" holds a control character; " + kHint},
        // "C:\firmware\boot.hex" is valid TOML: a form feed and a backspace in a name.
        Refusal{
            "WindowsPathInABasicString",
            "output = \"o\"\n[[input]]\nfile = \"C:\\firmware\\boot.hex\"\n", 3,
            "input.file \"C:\\u000Cirmware\\u0008oot.hex\" holds a control character; " + kHint},
        Refusal{"NoInput", "output = \"o\"\n", 0,
                "no input: name each, as [[input]] with file = \"boot.hex\""},
        Refusal{"EmptyInputs", "output = \"o\"\ninput = []\n", 2,
                "no input: name each, as [[input]] with file = \"boot.hex\""},
        Refusal{"NoOutput", "[[input]]\nfile = \"i\"\n", 0,
                "no output: name it, as output = \"factory.hex\""},
        // The first line's fault is the one reported, whatever the order of the keys.
        Refusal{"FirstLineFirst", "to = \"hex\"\nbase = -1\n", 1,
                "to \"hex\": the output form is quelm, bin, dump or srec"},
        Refusal{
            "FirstLineFirstAcrossTables",
            "output = \"o\"\n[[input]]\nfile = \"i\"\nzzz = 1\nkind = \"x\"\n[fill]\nbyte = -1\n",
            4, "unknown key \"zzz\" in [[input]]; it takes file, at, kind, shift and range"},
        // TOML itself, in toml++'s words.
        Refusal{"SyntaxError", "output = \"o\"\n[[input]\nfile = \"i\"\n", 2,
                "Error while parsing table header: expected ']', saw '\\n'"},
        Refusal{"KeyTwice", "output = \"o\"\noutput = \"p\"\n", 2,
                "Error while parsing key-value pair: cannot redefine existing string 'output'"},
        Refusal{"NegativeHexadecimal", "output = \"o\"\n[[input]]\nfile = \"i\"\nshift = -0x10\n",
                4, "Error while parsing hexadecimal integer: expected '0', saw '-'"},
        Refusal{"NotUtf8", "output = \"\xFF\"\n", 1, "Encountered invalid utf-8 sequence"},
        // Where TOML takes no character beyond ASCII, which toml++ 3.3.0 cannot be given.
        Refusal{"LetterOutsideQuotes", "output = \"o\"\n\u00E9 = 1\n", 2,
                "\"\u00E9\" outside quotes and comments, where TOML takes only ASCII: a key or "
                "text holding it is written in quotes"},
        Refusal{"LetterAfterABackslash", "output = \"o\"\n[[input]]\nfile = \"a\\\u00E9.bin\"\n", 3,
                "Error while parsing string: unknown escape sequence '\\\u00E9'; " + kHint},
        Refusal{"UnknownKeyBeyondAscii", "output = \"o\"\n'\u0444\u0430\u0439\u043B' = 1\n", 2,
                "unknown key \"\u0444\u0430\u0439\u043B\"; a recipe takes " + kTopKeyList},
        Refusal{"EarlierFaultBeforeALetterOutsideQuotes", "output = \"o\n\u0416 = 1\n", 1,
                "Error while parsing string: unescaped control characters other than TAB (U+0009) "
                "are explicitly prohibited"},
        Refusal{"WindowsPathWithAnEscapeTomlHasNot",
                "output = \"o\"\n[[input]]\nfile = \"C:\\xilinx\\boot.hex\"\n", 3,
                "Error while parsing string: escape sequence '\\x' is not supported in TOML "
                "1.0.0 and earlier; " +
                    kHint}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The file system's answer, not a stand-in's.
TEST(RecipeFiles, AnInputThatIsNotThereIsNamedWithWhereItWasLookedFor) {
    RecipeFolder folder;
    folder.Write("boot.hex");
    const auto plan = folder.Read(
        "output = \"o\"\n[[input]]\nfile = \"boot.hex\"\n"
        "[[input]]\nfile = \"config.bin\"\n");
    ASSERT_FALSE(plan);
    EXPECT_EQ(plan.error().line, 5u);
    EXPECT_EQ(plan.error().text,
              "input.file \"config.bin\": no such file (" + (folder.dir / "config.bin") + ")");

    const auto folder_named = folder.Read("output = \"o\"\n[[input]]\nfile = \".\"\n");
    ASSERT_FALSE(folder_named);
    EXPECT_EQ(folder_named.error().text.find("input.file \".\": a directory"), 0u)
        << folder_named.error().text;
}

TEST(RecipeFiles, ARecipeThatCannotBeReadSaysWhy) {
    TempDir dir;
    const auto missing = ReadRecipe(dir / "factory.toml");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().line, 0u);
    EXPECT_EQ(missing.error().text, "no such file");

    const auto folder = ReadRecipe(PathText(dir.path()));
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().text, "a directory");

    // A firmware image named by mistake is not read whole.
    WriteFile(dir / "image.bin", std::string((1 << 20) + 1, '\xFF'));
    const auto image = ReadRecipe(dir / "image.bin");
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error().line, 0u);
    EXPECT_EQ(image.error().text, "longer than 1 MiB, which no recipe is: is it the recipe?");
}

// ---- Paths ---------------------------------------------------------------------------------

TEST(RecipePaths, RelativeOnesAreReadFromTheRecipesFolder) {
    RecipeFolder folder;
    folder.Write("sub/boot.hex");
    const auto plan =
        folder.Read("output = \"out/factory.hex\"\n[[input]]\nfile = \"sub/boot.hex\"\n");
    ASSERT_TRUE(plan) << plan.error().text;
    const std::string base = PathText(folder.dir.path()) + kSeparator;
    EXPECT_EQ(plan->inputs[0].path, base + "sub/boot.hex");
    EXPECT_EQ(plan->inputs[0].shown_as, "sub/boot.hex");
    EXPECT_EQ(plan->output, base + "out/factory.hex");
}

// Names beyond ASCII, in quotes, as UTF-8 on every platform; in comments too.
TEST(RecipePaths, NamesBeyondAsciiAreReadAsWritten) {
    RecipeFolder folder;
    const std::string firmware =
        folder.Write("\u043F\u0440\u043E\u0448\u0438\u0432\u043A\u0430/\u00E9t\u00E9.bin");
    const auto plan = folder.Read(
        "# \u0421\u0431\u043E\u0440\u043A\u0430 \u00A7 1\noutput = \"\u00E9.hex\"\n[[input]]\n"
        "file = '\u043F\u0440\u043E\u0448\u0438\u0432\u043A\u0430/\u00E9t\u00E9.bin'  # \u00E9\nat "
        "= 0\n");
    ASSERT_TRUE(plan) << plan.error().line << ": " << plan.error().text;
    EXPECT_EQ(plan->inputs[0].path,
              PathText(folder.dir.path()) + kSeparator +
                  "\u043F\u0440\u043E\u0448\u0438\u0432\u043A\u0430/\u00E9t\u00E9.bin");
    EXPECT_EQ(plan->output, PathText(folder.dir.path()) + kSeparator + "\u00E9.hex");
}

// Every kind of TOML string keeps what it holds beyond ASCII, though toml++ is given only ASCII.
TEST(RecipePaths, EveryKindOfStringKeepsWhatItHolds) {
    const auto plan = Parse(R"(output = "o"  # Сборка §
[[input]]
file = "é\"1\"\u00E9.bin"
[[input]]
file = 'C:\прошивка\é "x".bin'
[[input]]
file = """\
   §.bin"""
[[input]]
file = '''
ж"q"\x.bin'''
[[input]]
file = '''é'''''
[[input]]
file = """é"""""
[[input]]
file = "😀.bin"
)");
    ASSERT_TRUE(plan) << plan.error().line << ": " << plan.error().text;
    std::vector<std::string> written;
    for (const MergeInput& input : plan->inputs)
        written.push_back(input.shown_as);
    EXPECT_EQ(written,
              (std::vector<std::string>{"é\"1\"é.bin", "C:\\прошивка\\é \"x\".bin", "§.bin",
                                        "ж\"q\"\\x.bin", "é''", "é\"\"", "😀.bin"}));
}

// The folder as the caller gives it: with its separator or without, or none at all.
TEST(RecipePaths, AreJoinedToTheFolderAsGiven) {
    const auto input_path = [](const std::string& folder) {
        const auto plan = Parse("output = \"o\"\n[[input]]\nfile = \"boot.hex\"\n", folder);
        return plan ? plan->inputs[0].path : plan.error().text;
    };
    EXPECT_EQ(input_path(""), "boot.hex");
    EXPECT_EQ(input_path("recipes/"), "recipes/boot.hex");
    EXPECT_EQ(input_path("a/recipes"), "a/recipes/boot.hex");
    EXPECT_EQ(input_path("/"), "/boot.hex");
#if defined(_WIN32)
    EXPECT_EQ(input_path("recipes"), "recipes\\boot.hex");
    EXPECT_EQ(input_path("C:\\recipes"), "C:\\recipes\\boot.hex");
    EXPECT_EQ(input_path("C:"), "C:boot.hex");
#else
    EXPECT_EQ(input_path("recipes"), "recipes/boot.hex");
#endif
}

TEST(RecipePaths, AbsoluteOnesAreTakenAsTheyAre) {
    RecipeFolder folder;
    TempDir elsewhere;
    const std::string boot = elsewhere / "boot.bin";
    WriteFile(boot, "x");
    const std::string output = elsewhere / "factory.hex";
    // Literal strings, so that a Windows path's backslashes are themselves.
    const auto plan =
        folder.Read("output = '" + output + "'\n[[input]]\nfile = '" + boot + "'\nat = 0\n");
    ASSERT_TRUE(plan) << plan.error().text;
    EXPECT_EQ(plan->inputs[0].path, boot);
    EXPECT_EQ(plan->inputs[0].shown_as, boot);
    EXPECT_EQ(plan->output, output);
}

TEST(RecipePaths, WindowsPathsOnWindows) {
#if !defined(_WIN32)
    GTEST_SKIP() << "drive letters, UNC names and backslashes as separators are Windows' own; on "
                    "POSIX a backslash is part of a file name (RecipePaths.BackslashIsPartOfA"
                    "NameOnPosix)";
#else
    RecipeFolder folder;
    const std::string root = PathText(folder.dir.path());
    if (root.size() < 3 || root[1] != ':' || root[2] != '\\')
        GTEST_SKIP() << "the temporary folder " << root << " has no drive letter";
    const std::string sub = folder.Write("sub\\file.bin");
    const std::string boot = folder.Write("boot.bin");
    std::string forward = boot;
    std::replace(forward.begin(), forward.end(), '\\', '/');
    const auto plan = folder.Read(
        "output = 'out\\factory.hex'\n"
        "[[input]]\nfile = 'sub\\file.bin'\nat = 0\n"
        "[[input]]\nfile = '" +
        boot +
        "'\nat = 0x100\n"
        "[[input]]\nfile = '" +
        forward + "'\nat = 0x200\n");
    ASSERT_TRUE(plan) << plan.error().line << ": " << plan.error().text;
    ASSERT_EQ(plan->inputs.size(), 3u);
    EXPECT_EQ(plan->inputs[0].path, sub);
    EXPECT_EQ(plan->inputs[0].shown_as, "sub\\file.bin");
    EXPECT_EQ(plan->inputs[1].path, boot);
    EXPECT_EQ(plan->inputs[2].path, forward);
    EXPECT_EQ(plan->output, root + "\\out\\factory.hex");

    // A UNC name, and a drive's current folder, are not the recipe's folder's.
    std::vector<std::string> asked;
    const auto unc = ParseRecipe(
        "output = '\\\\server\\share\\factory.hex'\n"
        "[[input]]\nfile = '\\\\server\\share\\boot.bin'\n"
        "[[input]]\nfile = 'D:boot.bin'\n",
        root, [&](const std::string& path) {
            asked.push_back(path);
            return std::string();
        });
    ASSERT_TRUE(unc) << unc.error().text;
    EXPECT_EQ(unc->output, "\\\\server\\share\\factory.hex");
    EXPECT_EQ(asked, (std::vector<std::string>{"\\\\server\\share\\boot.bin", "D:boot.bin"}));
#endif
}

TEST(RecipePaths, BackslashIsPartOfANameOnPosix) {
    SKIP_UNLESS_POSIX(
        "on Windows a backslash separates folders (RecipePaths.WindowsPathsOnWindows)");
    RecipeFolder folder;
    const std::string named = folder.Write("sub\\file.bin");
    const auto plan = folder.Read(
        "output = 'o'\n[[input]]\nfile = 'sub\\file.bin'\nat = 0\n"
        "[[input]]\nfile = 'C:\\boot.bin'\nat = 0\n");
    ASSERT_FALSE(plan);  // C:\boot.bin is a name in the recipe's folder, and there is none
    EXPECT_EQ(plan.error().text, "input.file \"C:\\\\boot.bin\": no such file (" +
                                     (folder.dir / "C:\\boot.bin") + ")");
    const auto sub = folder.Read("output = 'o'\n[[input]]\nfile = 'sub\\file.bin'\nat = 0\n");
    ASSERT_TRUE(sub) << sub.error().text;
    EXPECT_EQ(sub->inputs[0].path, named);
}

// ---- The same plan every time --------------------------------------------------------------

TEST(RecipeRepeat, TheSameRecipeGivesTheSamePlan) {
    RecipeFolder folder;
    folder.Write("boot.hex");
    folder.Write("config.bin");
    const auto first = folder.Read(kIssueExample);
    const auto second = folder.Read(kIssueExample);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(PlanText(*first), PlanText(*second));

    // As an editor on Windows saves it: CR LF line ends and a byte order mark.
    std::string windows = "\xEF\xBB\xBF";
    for (const char c : kIssueExample)
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const auto saved_on_windows = folder.Read(windows);
    ASSERT_TRUE(saved_on_windows) << saved_on_windows.error().text;
    EXPECT_EQ(PlanText(*saved_on_windows), PlanText(*first));
}

}  // namespace
}  // namespace binquelm
