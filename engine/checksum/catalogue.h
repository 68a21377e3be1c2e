#pragma once

#include <string_view>
#include <vector>

#include "base/expected.h"
#include "checksum/algorithm.h"
#include "checksum/name_error.h"

namespace binquelm::checksum {

// The CRCs by the CRC RevEng catalogue's names, the STM32 CRC unit, the sums of bytes, and a
// CRC of any parameters in the custom form (custom_crc_text.h). Names and aliases are found
// whatever their case, blanks around them ignored; anything else is a NameError.
//
//   CRC-32/ISO-HDLC (CRC-32, CRC32)   CRC-16/IBM-3740 (CRC-16/CCITT-FALSE)   CRC-16/ARC
//   CRC-32/MPEG-2                     CRC-16/XMODEM                          CRC-16/SPI-FUJITSU
//   CRC-32/ISCSI (CRC-32C)            CRC-16/KERMIT                          CRC-8/SMBUS
//   STM32                             CRC-16/MODBUS
//   SUM-8, SUM-16, SUM-32: the sum of the bytes; /NEG its two's complement, /NOT its one's.
Expected<Algorithm, NameError> FindAlgorithm(std::string_view text);

// Every name in the catalogue for help texts and error messages, by kind and then width: the
// 32-bit CRCs, STM32, the 16-bit and 8-bit CRCs, the sums.
std::vector<std::string_view> CatalogueNames();

// The other names the catalogue knows some CRCs by.
struct CatalogueAlias {
    std::string_view alias;
    std::string_view name;
};
std::vector<CatalogueAlias> CatalogueAliases();

}  // namespace binquelm::checksum
