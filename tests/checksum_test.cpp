// The catalogue of CRCs and sums: check values, names, the custom form and the written value.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "checksum/catalogue.h"
#include "checksum/crc_parameters.h"
#include "checksum/custom_crc_text.h"

namespace binquelm::checksum {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

const Bytes kCheckInput = BytesOf("123456789");

Algorithm Find(std::string_view text) {
    const Expected<Algorithm, NameError> found = FindAlgorithm(text);
    if (!found) ADD_FAILURE() << text << ": " << found.error().Text();
    return found ? *found : *FindAlgorithm("SUM-8");
}

std::uint64_t ValueOver(std::string_view name, const Bytes& bytes) {
    Algorithm algorithm = Find(name);
    algorithm.Update(bytes);
    return algorithm.Value();
}

// Varied bytes, the same on every run.
Bytes VariedBytes(std::size_t size) {
    std::mt19937 random(20260101);
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

struct CatalogueRow {
    std::string_view name;
    Bytes input;
    std::uint64_t value;
    int width_bits;
    std::optional<std::size_t> unit = std::nullopt;
};

void PrintTo(const CatalogueRow& row, std::ostream* os) {
    *os << row.name;
}

class Catalogue : public ::testing::TestWithParam<CatalogueRow> {};

TEST_P(Catalogue, GivesTheCheckValue) {
    const CatalogueRow& row = GetParam();
    const Algorithm algorithm = Find(row.name);
    EXPECT_EQ(algorithm.name(), row.name);
    EXPECT_EQ(algorithm.width_bits(), row.width_bits);
    EXPECT_EQ(algorithm.value_bytes(), static_cast<std::size_t>(row.width_bits / 8));
    EXPECT_EQ(algorithm.unit(), row.unit);
    EXPECT_EQ(ValueOver(row.name, row.input), row.value);
}

// 300 bytes of 0xFF sum to 300 * 255 = 76500 = 0x12AD4 (by hand; srec_cat's
// -checksum-positive, -negative and -bitnot give the same), which wraps at 8 and 16 bits.
const Bytes kErased300(300, 0xFF);

const std::vector<CatalogueRow> kCatalogueRows = {
    // The CRC RevEng catalogue's check values over "123456789".
    CatalogueRow{"CRC-32/ISO-HDLC", kCheckInput, 0xCBF43926, 32},
    CatalogueRow{"CRC-32/MPEG-2", kCheckInput, 0x0376E6E7, 32},
    CatalogueRow{"CRC-32/ISCSI", kCheckInput, 0xE3069283, 32},
    // Two words, 0x34333231 and 0x38373635: CRC-32/MPEG-2 over "43218765". The value is
    // srec_cat's (-STM32) and a bit-by-bit model's of the unit.
    CatalogueRow{"STM32", BytesOf("12345678"), 0xFEFC54F9, 32, 4},
    CatalogueRow{"CRC-16/IBM-3740", kCheckInput, 0x29B1, 16},
    CatalogueRow{"CRC-16/XMODEM", kCheckInput, 0x31C3, 16},
    CatalogueRow{"CRC-16/KERMIT", kCheckInput, 0x2189, 16},
    CatalogueRow{"CRC-16/MODBUS", kCheckInput, 0x4B37, 16},
    CatalogueRow{"CRC-16/ARC", kCheckInput, 0xBB3D, 16},
    CatalogueRow{"CRC-16/SPI-FUJITSU", kCheckInput, 0xE5CC, 16},
    CatalogueRow{"CRC-8/SMBUS", kCheckInput, 0xF4, 8},
    CatalogueRow{"SUM-8", kErased300, 0xD4, 8},
    CatalogueRow{"SUM-8/NEG", kErased300, 0x2C, 8},
    CatalogueRow{"SUM-8/NOT", kErased300, 0x2B, 8},
    CatalogueRow{"SUM-16", kErased300, 0x2AD4, 16},
    CatalogueRow{"SUM-16/NEG", kErased300, 0xD52C, 16},
    CatalogueRow{"SUM-16/NOT", kErased300, 0xD52B, 16},
    CatalogueRow{"SUM-32", kErased300, 0x00012AD4, 32},
    CatalogueRow{"SUM-32/NEG", kErased300, 0xFFFED52C, 32},
    CatalogueRow{"SUM-32/NOT", kErased300, 0xFFFED52B, 32},
};

INSTANTIATE_TEST_SUITE_P(EveryAlgorithm, Catalogue, ::testing::ValuesIn(kCatalogueRows));

TEST(CatalogueNames, AreTheRowsOfTheTableAbove) {
    std::vector<std::string_view> rows;
    for (const CatalogueRow& row : kCatalogueRows)
        rows.push_back(row.name);
    EXPECT_EQ(CatalogueNames(), rows);
}

TEST(AlgorithmNames, AreFoundWhateverTheirCaseAndByTheirAliases) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"crc-32/iso-hdlc", "CRC-32/ISO-HDLC"},
        {"CRC-32", "CRC-32/ISO-HDLC"},
        {"crc32", "CRC-32/ISO-HDLC"},
        {"Crc-32c", "CRC-32/ISCSI"},
        {"crc-16/ccitt-false", "CRC-16/IBM-3740"},
        {"stm32", "STM32"},
        {"sum-16/neg", "SUM-16/NEG"},
        {" CRC-16/XMODEM\t", "CRC-16/XMODEM"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(Find(text).name(), name) << text;
    for (const CatalogueAlias& alias : CatalogueAliases()) {
        EXPECT_EQ(Find(alias.alias).name(), alias.name);
    }
}

TEST(AlgorithmNames, UnknownOnesAreRefusedWithTheKnownNamesListed) {
    // "CRC-16" and "CRC-16/CCITT" mean different CRCs in different tools: never guessed.
    for (const std::string_view text :
         {"CRC-16", "CRC-16/CCITT", "", "SUM-64", "CRC-32/ISO-HDLC:0-10", "CRC-32 /ISO-HDLC"}) {
        const auto found = FindAlgorithm(text);
        ASSERT_FALSE(found) << text;
        EXPECT_EQ(found.error().fault, NameFault::kUnknownName);
        EXPECT_EQ(found.error().subject, text);
        const std::string message = found.error().Text();
        EXPECT_EQ(
            message.find("unknown checksum \"" + std::string(text) + "\"; the known ones are "), 0u)
            << message;
        for (const std::string_view name : CatalogueNames()) {
            EXPECT_NE(message.find(name), std::string::npos) << name;
        }
        EXPECT_NE(message.find(kCustomCrcForm), std::string::npos);
    }
}

struct CustomFault {
    std::string_view text;
    NameFault fault;
    std::string reason;
};

void PrintTo(const CustomFault& row, std::ostream* os) {
    *os << row.text;
}

class CustomFormFaults : public ::testing::TestWithParam<CustomFault> {};

TEST_P(CustomFormFaults, AreRefusedWithTheirReason) {
    const auto found = FindAlgorithm(GetParam().text);
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().fault, GetParam().fault);
    EXPECT_EQ(found.error().Text(), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CustomFormFaults,
    ::testing::Values(
        CustomFault{"CRC(width=16,poly=0x1021", NameFault::kNotClosed,
                    "the custom CRC \"CRC(width=16,poly=0x1021\" must end with its one \")\""},
        CustomFault{"CRC(width=16,poly=0x1021)x", NameFault::kNotClosed,
                    "the custom CRC \"CRC(width=16,poly=0x1021)x\" must end with its one \")\""},
        CustomFault{"CRC(width=16),poly=0x1021)", NameFault::kNotClosed,
                    "the custom CRC \"CRC(width=16),poly=0x1021)\" must end with its one \")\""},
        CustomFault{"CRC(width=16,,poly=0x1021)", NameFault::kEmptyField,
                    "the custom CRC has an empty field (two commas in a row, or one at the end)"},
        CustomFault{"CRC(width=16,poly=0x1021,)", NameFault::kEmptyField,
                    "the custom CRC has an empty field (two commas in a row, or one at the end)"},
        CustomFault{"CRC(width=16,poly)", NameFault::kNoValue,
                    "\"poly\" in the custom CRC has no \"=value\""},
        CustomFault{"CRC(width=16,poly=0x1021,check=0x29B1)", NameFault::kUnknownKey,
                    "unknown key \"check\" in the custom CRC; the keys are width, poly, init, "
                    "refin, refout and xorout"},
        CustomFault{"CRC(width=16,poly=0x1021,WIDTH=8)", NameFault::kRepeatedKey,
                    "\"width\" is given more than once in the custom CRC"},
        CustomFault{"CRC(poly=0x1021)", NameFault::kMissingKey, "the custom CRC needs width="},
        CustomFault{"CRC()", NameFault::kMissingKey, "the custom CRC needs width="},
        CustomFault{"CRC(width=16)", NameFault::kMissingKey, "the custom CRC needs poly="},
        CustomFault{"CRC(width=sixteen,poly=0x1021)", NameFault::kNotANumber,
                    "width=sixteen in the custom CRC is not a number (hex with 0x, or decimal)"},
        CustomFault{"CRC(width=16,poly=0x)", NameFault::kNotANumber,
                    "poly=0x in the custom CRC is not a number (hex with 0x, or decimal)"},
        CustomFault{"CRC(width=16,poly=0x1021,init=-1)", NameFault::kNotANumber,
                    "init=-1 in the custom CRC is not a number (hex with 0x, or decimal)"},
        CustomFault{"CRC(width=16,poly=0x1021,init=)", NameFault::kNotANumber,
                    "init= in the custom CRC is not a number (hex with 0x, or decimal)"},
        CustomFault{"CRC(width=16,poly=1021h)", NameFault::kNotANumber,
                    "poly=1021h in the custom CRC is not a number (hex with 0x, or decimal)"},
        CustomFault{"CRC(width=16,poly=0x1021,refin=yes)", NameFault::kNotATruth,
                    "refin=yes in the custom CRC is neither true nor false"},
        CustomFault{"CRC(width=0,poly=1)", NameFault::kWidthOutOfRange,
                    "width=0 in the custom CRC is not a width from 1 to 64"},
        CustomFault{"CRC(width=65,poly=1)", NameFault::kWidthOutOfRange,
                    "width=65 in the custom CRC is not a width from 1 to 64"},
        CustomFault{"CRC(width=18446744073709551632,poly=1)", NameFault::kWidthOutOfRange,
                    "width=18446744073709551632 in the custom CRC is not a width from 1 to 64"},
        CustomFault{"CRC(width=16,poly=0x11021)", NameFault::kTooWide,
                    "poly=0x11021 in the custom CRC does not fit in its width of 16 bits"},
        CustomFault{"CRC(width=16,poly=0x1021,xorout=65536)", NameFault::kTooWide,
                    "xorout=65536 in the custom CRC does not fit in its width of 16 bits"},
        CustomFault{"CRC(width=64,poly=0x10000000000000000)", NameFault::kTooWide,
                    "poly=0x10000000000000000 in the custom CRC does not fit in its width of "
                    "64 bits"},
        CustomFault{"CRC(width=16,poly=0)", NameFault::kZeroPolynomial,
                    "poly=0 in the custom CRC is no polynomial: it needs a bit set"}));

struct CustomCrc {
    std::string_view text;
    std::uint64_t check;  // the CRC RevEng catalogue's, over "123456789"
    std::string_view name;
    std::size_t value_bytes;
};

void PrintTo(const CustomCrc& row, std::ostream* os) {
    *os << row.text;
}

class CustomForm : public ::testing::TestWithParam<CustomCrc> {};

TEST_P(CustomForm, GivesTheCatalogueCheckValueUnderItsFullName) {
    const CustomCrc& row = GetParam();
    const Algorithm algorithm = Find(row.text);
    EXPECT_EQ(ValueOver(row.text, kCheckInput), row.check);
    EXPECT_EQ(algorithm.name(), row.name);
    EXPECT_EQ(algorithm.value_bytes(), row.value_bytes);
    EXPECT_EQ(algorithm.unit(), std::nullopt);
    EXPECT_EQ(Find(algorithm.name()).name(), row.name);
    EXPECT_EQ(algorithm.name().find_first_of(":@"), std::string_view::npos);
}

INSTANTIATE_TEST_SUITE_P(
    CatalogueCrcs, CustomForm,
    ::testing::Values(
        // CRC-16/IBM-3740, the other keys left out.
        CustomCrc{"CRC(width=16,poly=0x1021,init=0xFFFF)", 0x29B1,
                  "CRC(width=16,poly=0x1021,init=0xFFFF,refin=false,refout=false,xorout=0x0000)",
                  2},
        // CRC-32/ISO-HDLC, keys out of order.
        CustomCrc{"CRC(refout=true,xorout=0xffffffff,width=32,refin=true,init=0xFFFFFFFF,"
                  "poly=0x04C11DB7)",
                  0xCBF43926,
                  "CRC(width=32,poly=0x04C11DB7,init=0xFFFFFFFF,refin=true,refout=true,"
                  "xorout=0xFFFFFFFF)",
                  4},
        // CRC-16/MODBUS in decimal, with blanks and in any case.
        CustomCrc{" crc ( Width = 16 , POLY=32773,init=65535, refin=TRUE,refout=True ) ", 0x4B37,
                  "CRC(width=16,poly=0x8005,init=0xFFFF,refin=true,refout=true,xorout=0x0000)", 2},
        // Widths the catalogue of names has not: CRC-3/GSM, CRC-5/USB, CRC-12/UMTS (refout
        // without refin), CRC-64/XZ, CRC-64/ECMA-182.
        CustomCrc{"CRC(width=3,poly=3,xorout=7)", 0x4,
                  "CRC(width=3,poly=0x3,init=0x0,refin=false,refout=false,xorout=0x7)", 1},
        CustomCrc{"CRC(width=5,poly=5,init=0x1F,refin=true,refout=true,xorout=0x1F)", 0x19,
                  "CRC(width=5,poly=0x05,init=0x1F,refin=true,refout=true,xorout=0x1F)", 1},
        CustomCrc{"CRC(width=12,poly=0x80F,refout=true)", 0xDAF,
                  "CRC(width=12,poly=0x80F,init=0x000,refin=false,refout=true,xorout=0x000)", 2},
        CustomCrc{"CRC(width=64,poly=0x42F0E1EBA9EA3693,init=0xFFFFFFFFFFFFFFFF,refin=true,"
                  "refout=true,xorout=0xFFFFFFFFFFFFFFFF)",
                  0x995DC9BBDF1939FA,
                  "CRC(width=64,poly=0x42F0E1EBA9EA3693,init=0xFFFFFFFFFFFFFFFF,refin=true,"
                  "refout=true,xorout=0xFFFFFFFFFFFFFFFF)",
                  8},
        CustomCrc{"CRC(width=64,poly=0x42F0E1EBA9EA3693)", 0x6C40DF5F0B497347,
                  "CRC(width=64,poly=0x42F0E1EBA9EA3693,init=0x0000000000000000,refin=false,"
                  "refout=false,xorout=0x0000000000000000)",
                  8}));

// The custom form's table, built at run time, against the catalogue's own computation
// (Boost.CRC, zlib) over bytes of every value.
TEST(CustomForm, AgreesWithEveryCatalogueCrcGivenItsParameters) {
    const std::pair<std::string_view, CrcParameters> crcs[] = {
        {"CRC-32/ISO-HDLC", crc::kIsoHdlc32},
        {"CRC-32/MPEG-2", crc::kMpeg2_32},
        {"CRC-32/ISCSI", crc::kIscsi32},
        {"CRC-16/IBM-3740", crc::kIbm3740_16},
        {"CRC-16/XMODEM", crc::kXmodem16},
        {"CRC-16/KERMIT", crc::kKermit16},
        {"CRC-16/MODBUS", crc::kModbus16},
        {"CRC-16/ARC", crc::kArc16},
        {"CRC-16/SPI-FUJITSU", crc::kSpiFujitsu16},
        {"CRC-8/SMBUS", crc::kSmbus8},
    };
    const Bytes bytes = VariedBytes(4099);
    for (const auto& [name, parameters] : crcs) {
        EXPECT_EQ(ValueOver(CustomCrcText(parameters), bytes), ValueOver(name, bytes)) << name;
    }
}

std::vector<std::string> EveryAlgorithmName() {
    std::vector<std::string> names;
    for (const std::string_view name : CatalogueNames())
        names.emplace_back(name);
    names.push_back("CRC(width=5,poly=5,init=0x1F,refin=true,refout=true,xorout=0x1F)");
    names.push_back("CRC(width=12,poly=0x80F,refout=true)");
    names.push_back("CRC(width=64,poly=0x42F0E1EBA9EA3693)");
    return names;
}

TEST(Pieces, GiveWhatOnePieceGives) {
    const Bytes bytes = VariedBytes(1000);  // whole 32-bit words, for STM32
    const std::span<const std::uint8_t> all(bytes);
    for (const std::string& name : EveryAlgorithmName()) {
        Algorithm whole = Find(name);
        whole.Update(all);
        const std::uint64_t expected = whole.Value();

        // Pieces of 0 to 6 bytes, so that words split everywhere, and then the rest.
        Algorithm pieces = Find(name);
        std::size_t at = 0;
        for (std::size_t size = 0; at + size <= 200; at += size, size = (size + 1) % 7) {
            pieces.Update(all.subspan(at, size));
        }
        Algorithm copy = pieces;  // carries on apart from the original
        pieces.Update(all.subspan(at));
        EXPECT_EQ(pieces.Value(), expected) << name;
        copy.Update(all.subspan(at));
        EXPECT_EQ(copy.Value(), expected) << name;

        // Start() forgets everything fed before.
        whole.Start();
        whole.Update(all.first(8));
        Algorithm fresh = Find(name);
        fresh.Update(all.first(8));
        EXPECT_EQ(whole.Value(), fresh.Value()) << name;
    }
}

TEST(Stm32, RefusesAValueOverPartOfAWord) {
    Algorithm stm32 = Find("STM32");
    stm32.Update(BytesOf("123456"));
    EXPECT_THROW(stm32.Value(), std::logic_error);
    stm32.Update(BytesOf("78"));
    EXPECT_EQ(stm32.Value(), 0xFEFC54F9u);
}

struct WrittenValue {
    std::string_view name;
    std::uint64_t value;
    Bytes little_endian;
    Bytes big_endian;
};

TEST(ValueBytes, AreValueBytesLongInTheImagesByteOrder) {
    const WrittenValue cases[] = {
        {"CRC-8/SMBUS", 0xF4, {0xF4}, {0xF4}},
        {"SUM-16", 0x2AD4, {0xD4, 0x2A}, {0x2A, 0xD4}},
        {"CRC-32/ISO-HDLC", 0xCBF43926, {0x26, 0x39, 0xF4, 0xCB}, {0xCB, 0xF4, 0x39, 0x26}},
        {"CRC(width=12,poly=0x80F)", 0xDAF, {0xAF, 0x0D}, {0x0D, 0xAF}},
        {"CRC(width=64,poly=0x42F0E1EBA9EA3693)",
         0x6C40DF5F0B497347,
         {0x47, 0x73, 0x49, 0x0B, 0x5F, 0xDF, 0x40, 0x6C},
         {0x6C, 0x40, 0xDF, 0x5F, 0x0B, 0x49, 0x73, 0x47}},
    };
    for (const WrittenValue& c : cases) {
        const Algorithm algorithm = Find(c.name);
        EXPECT_EQ(ValueBytes(algorithm, c.value, false), c.little_endian) << c.name;
        EXPECT_EQ(ValueBytes(algorithm, c.value, true), c.big_endian) << c.name;
    }
}

}  // namespace
}  // namespace binquelm::checksum
