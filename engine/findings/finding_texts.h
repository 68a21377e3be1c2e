#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/hex_text.h"
#include "image/stored_bytes.h"

namespace binquelm {

// Small pieces of the texts checks write.

// "overwrites 0x10 to 0x1F, stored by an earlier line", or, where the bytes overwritten are not
// one run, how many there are from the first to the last: "overwrites 12 bytes from 0x330 to
// 0x33F, stored by earlier lines".
std::string OverlapText(const StoredBytes::Overlap& overlap);

// "41 42 43", at most max_bytes of them and then "...".
std::string BytesText(std::span<const std::uint8_t> bytes, std::size_t max_bytes = 16);

// "1 byte", "16 bytes".
std::string CountText(std::uint64_t count, const char* one, const char* many);

}  // namespace binquelm
