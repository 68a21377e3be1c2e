#pragma once

#include <cstdint>

namespace binquelm::checksum {

// A CRC in the Rocksoft model the CRC catalogue uses: the register starts at init; each byte
// is fed most significant bit first (least significant first when refin); the register is
// reflected at the end when refout, then xorout is added. poly is written without its top bit.
struct CrcParameters {
    int width = 0;  // 1..64 bits
    std::uint64_t poly = 0;
    std::uint64_t init = 0;
    bool refin = false;
    bool refout = false;
    std::uint64_t xorout = 0;

    friend bool operator==(const CrcParameters&, const CrcParameters&) = default;
};

inline constexpr int kMinCrcWidth = 1;
inline constexpr int kMaxCrcWidth = 64;

// All ones in the low width bits.
constexpr std::uint64_t WidthMask(int width) {
    return width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
}

// The low width bits of value in the opposite order.
constexpr std::uint64_t Reflect(std::uint64_t value, int width) {
    std::uint64_t reflected = 0;
    for (int bit = 0; bit < width; ++bit) {
        reflected = (reflected << 1) | ((value >> bit) & 1);
    }
    return reflected;
}

// The catalogue's CRCs (the CRC RevEng catalogue's parameters).
namespace crc {
inline constexpr CrcParameters kIsoHdlc32 = {32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF};
inline constexpr CrcParameters kMpeg2_32 = {32, 0x04C11DB7, 0xFFFFFFFF, false, false, 0};
inline constexpr CrcParameters kIscsi32 = {32, 0x1EDC6F41, 0xFFFFFFFF, true, true, 0xFFFFFFFF};
inline constexpr CrcParameters kIbm3740_16 = {16, 0x1021, 0xFFFF, false, false, 0};
inline constexpr CrcParameters kXmodem16 = {16, 0x1021, 0, false, false, 0};
inline constexpr CrcParameters kKermit16 = {16, 0x1021, 0, true, true, 0};
inline constexpr CrcParameters kModbus16 = {16, 0x8005, 0xFFFF, true, true, 0};
inline constexpr CrcParameters kArc16 = {16, 0x8005, 0, true, true, 0};
inline constexpr CrcParameters kSpiFujitsu16 = {16, 0x1021, 0x1D0F, false, false, 0};
inline constexpr CrcParameters kSmbus8 = {8, 0x07, 0, false, false, 0};
}  // namespace crc

}  // namespace binquelm::checksum
