// Prints the value of a checksum of the catalogue over a binary file, for the agreement test with
// srec_cat (peers/checksum_agreement.py):
//
//   checksum_tool CRC-32/ISO-HDLC image.bin
//   name CRC-32/ISO-HDLC
//   value 0xCBF43926
//   little-endian 2639F4CB
//   big-endian CBF43926

#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

#include "checksum/catalogue.h"

namespace {

using binquelm::checksum::Algorithm;

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: checksum_tool ALGORITHM FILE\n";
        return 2;
    }
    const auto found = binquelm::checksum::FindAlgorithm(argv[1]);
    if (!found) {
        std::cerr << found.error().Text() << '\n';
        return 2;
    }
    Algorithm algorithm = *found;
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
        std::cerr << argv[2] << ": cannot be opened\n";
        return 1;
    }
    // An odd piece size, so that the STM32 unit's words are split between pieces.
    std::vector<char> piece(4099);
    std::uint64_t size = 0;
    while (file) {
        file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<std::size_t>(file.gcount());
        size += got;
        algorithm.Update({reinterpret_cast<const std::uint8_t*>(piece.data()), got});
    }
    if (file.bad()) {
        std::cerr << argv[2] << ": read failed\n";
        return 1;
    }
    if (algorithm.unit() && size % *algorithm.unit() != 0) {
        std::cerr << algorithm.name() << " takes whole " << *algorithm.unit()
                  << "-byte units; the file has " << size << " bytes\n";
        return 2;
    }
    const std::uint64_t value = algorithm.Value();
    char value_text[24];
    std::snprintf(value_text, sizeof value_text, "0x%0*llX",
                  static_cast<int>(2 * algorithm.value_bytes()),
                  static_cast<unsigned long long>(value));
    std::cout << "name " << algorithm.name() << "\nvalue " << value_text << "\nlittle-endian "
              << Hex(ValueBytes(algorithm, value, false)) << "\nbig-endian "
              << Hex(ValueBytes(algorithm, value, true)) << '\n';
    return 0;
}
