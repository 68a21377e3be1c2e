#pragma once

// Intel HEX and S-record files as toolchains write them, made line by line for the tests.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "test_support.h"

namespace binquelm::testing {

inline std::string HexBytes(const Bytes& bytes) {
    std::string text;
    char pair[3];
    for (const std::uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", byte);
        text += pair;
    }
    return text;
}

inline std::string IntelRecord(std::uint8_t type, std::uint16_t offset, const Bytes& data) {
    Bytes body{static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(offset >> 8),
               static_cast<std::uint8_t>(offset), type};
    body.insert(body.end(), data.begin(), data.end());
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : body)
        sum = static_cast<std::uint8_t>(sum + byte);
    body.push_back(static_cast<std::uint8_t>(0x100 - sum));
    std::string record(1, ':');
    return record.append(HexBytes(body));
}

// bytes at address (all within one 64 KiB block) as objcopy writes them: an extended linear
// address, 16 bytes a record.
inline std::vector<std::string> IntelHex(std::uint64_t address, const Bytes& bytes,
                                         bool end = true) {
    std::vector<std::string> lines{IntelRecord(
        4, 0,
        {static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16)})};
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        const Bytes data(
            bytes.begin() + static_cast<std::ptrdiff_t>(at),
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + 16, bytes.size())));
        lines.push_back(IntelRecord(0, static_cast<std::uint16_t>(address + at), data));
    }
    if (end) lines.push_back(IntelRecord(1, 0, {}));
    return lines;
}

// The same as S3 records, with an S7 end.
inline std::vector<std::string> SRecords(std::uint64_t address, const Bytes& bytes,
                                         bool end = true) {
    const auto record = [](char type, std::uint32_t at, const Bytes& data) {
        Bytes body{static_cast<std::uint8_t>(data.size() + 5), static_cast<std::uint8_t>(at >> 24),
                   static_cast<std::uint8_t>(at >> 16), static_cast<std::uint8_t>(at >> 8),
                   static_cast<std::uint8_t>(at)};
        body.insert(body.end(), data.begin(), data.end());
        std::uint8_t sum = 0;
        for (const std::uint8_t byte : body)
            sum = static_cast<std::uint8_t>(sum + byte);
        body.push_back(static_cast<std::uint8_t>(0xFF - sum));
        return std::string("S") + type + HexBytes(body);
    };
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        const Bytes data(
            bytes.begin() + static_cast<std::ptrdiff_t>(at),
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + 16, bytes.size())));
        lines.push_back(record('3', static_cast<std::uint32_t>(address + at), data));
    }
    if (end) lines.push_back(record('7', static_cast<std::uint32_t>(address), {}));
    return lines;
}

}  // namespace binquelm::testing
