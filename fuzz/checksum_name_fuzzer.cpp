// Any text as a checksum's name: an algorithm or an error with its text, never a crash. A found
// algorithm is found again by its own name, with the same value; a custom CRC's value is held to
// a CRC computed bit by bit from its parameters; nothing with ':' or '@' in it, which separate
// the fields of --crc, is ever taken.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "checksum/catalogue.h"
#include "checksum/crc_parameters.h"
#include "checksum/custom_crc_text.h"

namespace {

using namespace binquelm::checksum;

// Whole 32-bit words, for the STM32 unit.
constexpr std::string_view kInput = "12345678";

void Check(bool condition) {
    if (!condition) std::abort();
}

std::span<const std::uint8_t> InputBytes() {
    return {reinterpret_cast<const std::uint8_t*>(kInput.data()), kInput.size()};
}

std::uint64_t ValueOver(Algorithm algorithm) {
    algorithm.Start();
    algorithm.Update(InputBytes());
    return algorithm.Value();
}

// The model the parameters describe, one bit at a time.
std::uint64_t BitByBitCrc(const CrcParameters& p) {
    const std::uint64_t top = std::uint64_t{1} << (p.width - 1);
    std::uint64_t crc = p.init;
    for (const std::uint8_t byte : InputBytes()) {
        for (int bit = 0; bit < 8; ++bit) {
            const int at = p.refin ? bit : 7 - bit;
            const bool in = ((byte >> at) & 1) != ((crc & top) != 0);
            crc = ((crc << 1) & WidthMask(p.width)) ^ (in ? p.poly : 0);
        }
    }
    return (p.refout ? Reflect(crc, p.width) : crc) ^ p.xorout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto found = FindAlgorithm(text);
    if (!found) {
        Check(!found.error().Text().empty());
        Check(!IsCustomCrcText(text) || found.error().fault != NameFault::kUnknownName);
        return 0;
    }
    Check(text.find_first_of(":@") == std::string_view::npos);
    const Algorithm& algorithm = *found;
    Check(algorithm.width_bits() >= kMinCrcWidth && algorithm.width_bits() <= kMaxCrcWidth);
    Check(algorithm.value_bytes() == (static_cast<std::size_t>(algorithm.width_bits()) + 7) / 8);
    const std::uint64_t value = ValueOver(algorithm);
    Check((value & ~WidthMask(algorithm.width_bits())) == 0);

    const auto again = FindAlgorithm(algorithm.name());
    Check(again.has_value() && again->name() == algorithm.name());
    Check(ValueOver(*again) == value);

    if (IsCustomCrcText(text)) {
        const auto parameters = ParseCustomCrc(text);
        Check(parameters.has_value() && CustomCrcText(*parameters) == algorithm.name());
        Check(BitByBitCrc(*parameters) == value);
    }
    return 0;
}
