#include "checksum/catalogue.h"

#include <array>
#include <optional>

#include "checksum/boost_crc.h"
#include "checksum/byte_sum.h"
#include "checksum/custom_crc_text.h"
#include "checksum/named_crcs.h"
#include "checksum/table_crc.h"
#include "checksum/text_support.h"

namespace binquelm::checksum {
namespace {

struct Entry {
    std::string_view name;
    int width_bits;
    std::optional<std::size_t> unit;
    std::unique_ptr<Calculator> (*make)();
};

template <int bits, SumForm form>
std::unique_ptr<Calculator> MakeSum() {
    return MakeByteSum(bits, form);
}

constexpr auto kNone = std::nullopt;

const std::array kEntries = {
    Entry{"CRC-32/ISO-HDLC", 32, kNone, &MakeZlibCrc32},
    Entry{"CRC-32/MPEG-2", 32, kNone, &MakeBoostCrc<crc::kMpeg2_32>},
    Entry{"CRC-32/ISCSI", 32, kNone, &MakeBoostCrc<crc::kIscsi32>},
    Entry{"STM32", 32, kStm32WordBytes, &MakeStm32Crc},
    Entry{"CRC-16/IBM-3740", 16, kNone, &MakeBoostCrc<crc::kIbm3740_16>},
    Entry{"CRC-16/XMODEM", 16, kNone, &MakeBoostCrc<crc::kXmodem16>},
    Entry{"CRC-16/KERMIT", 16, kNone, &MakeBoostCrc<crc::kKermit16>},
    Entry{"CRC-16/MODBUS", 16, kNone, &MakeBoostCrc<crc::kModbus16>},
    Entry{"CRC-16/ARC", 16, kNone, &MakeBoostCrc<crc::kArc16>},
    Entry{"CRC-16/SPI-FUJITSU", 16, kNone, &MakeBoostCrc<crc::kSpiFujitsu16>},
    Entry{"CRC-8/SMBUS", 8, kNone, &MakeBoostCrc<crc::kSmbus8>},
    Entry{"SUM-8", 8, kNone, &MakeSum<8, SumForm::kPlain>},
    Entry{"SUM-8/NEG", 8, kNone, &MakeSum<8, SumForm::kNegated>},
    Entry{"SUM-8/NOT", 8, kNone, &MakeSum<8, SumForm::kComplement>},
    Entry{"SUM-16", 16, kNone, &MakeSum<16, SumForm::kPlain>},
    Entry{"SUM-16/NEG", 16, kNone, &MakeSum<16, SumForm::kNegated>},
    Entry{"SUM-16/NOT", 16, kNone, &MakeSum<16, SumForm::kComplement>},
    Entry{"SUM-32", 32, kNone, &MakeSum<32, SumForm::kPlain>},
    Entry{"SUM-32/NEG", 32, kNone, &MakeSum<32, SumForm::kNegated>},
    Entry{"SUM-32/NOT", 32, kNone, &MakeSum<32, SumForm::kComplement>},
};

// Only names that mean one CRC wherever they are used: "CRC-16" and "CRC-16/CCITT" name
// different CRCs in different tools, so they are left unknown rather than guessed.
const std::array kAliases = {
    CatalogueAlias{"CRC-32", "CRC-32/ISO-HDLC"},
    CatalogueAlias{"CRC32", "CRC-32/ISO-HDLC"},
    CatalogueAlias{"CRC-32C", "CRC-32/ISCSI"},
    CatalogueAlias{"CRC-16/CCITT-FALSE", "CRC-16/IBM-3740"},
};

const Entry* FindEntry(std::string_view name) {
    for (const Entry& entry : kEntries) {
        if (EqualsIgnoringCase(name, entry.name)) return &entry;
    }
    for (const CatalogueAlias& alias : kAliases) {
        if (EqualsIgnoringCase(name, alias.alias)) return FindEntry(alias.name);
    }
    return nullptr;
}

}  // namespace

Expected<Algorithm, NameError> FindAlgorithm(std::string_view text) {
    if (IsCustomCrcText(text)) {
        const Expected<CrcParameters, NameError> parameters = ParseCustomCrc(text);
        if (!parameters) return parameters.error();
        return Algorithm(CustomCrcText(*parameters), parameters->width, std::nullopt,
                         MakeTableCrc(*parameters));
    }
    const Entry* entry = FindEntry(TrimBlanks(text));
    if (entry == nullptr) return NameError{NameFault::kUnknownName, std::string(text), {}};
    return Algorithm(std::string(entry->name), entry->width_bits, entry->unit, entry->make());
}

std::vector<std::string_view> CatalogueNames() {
    std::vector<std::string_view> names;
    for (const Entry& entry : kEntries)
        names.push_back(entry.name);
    return names;
}

std::vector<CatalogueAlias> CatalogueAliases() {
    return {kAliases.begin(), kAliases.end()};
}

}  // namespace binquelm::checksum
