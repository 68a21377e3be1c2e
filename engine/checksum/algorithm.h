#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace binquelm::checksum {

class Calculator;

// One CRC or sum, found by name (FindAlgorithm in catalogue.h), computed over bytes fed in
// pieces: Start(), Update() as often as needed, Value(). A new one is already started. Copies
// are independent, each with the state it was copied with.
class Algorithm {
  public:
    Algorithm(std::string name, int width_bits, std::optional<std::size_t> unit,
              std::unique_ptr<Calculator> calculator);
    Algorithm(const Algorithm& other);
    Algorithm& operator=(const Algorithm& other);
    Algorithm(Algorithm&&) noexcept;
    Algorithm& operator=(Algorithm&&) noexcept;
    ~Algorithm();

    // As the catalogue writes it ("CRC-32/ISO-HDLC" when found as "crc32"); a custom CRC in its
    // full form, every key in order, which FindAlgorithm takes back.
    std::string_view name() const { return name_; }
    // 8, 16 or 32; a custom CRC's own width, 1 to 64.
    int width_bits() const { return width_bits_; }
    // The bytes the value takes in an image: width_bits() rounded up to whole bytes.
    std::size_t value_bytes() const { return (static_cast<std::size_t>(width_bits_) + 7) / 8; }
    // The size that the bytes fed must be a whole number of (4 for the STM32 CRC unit, which
    // takes 32-bit words); none when any length will do.
    std::optional<std::size_t> unit() const { return unit_; }

    // Forgets the bytes fed so far.
    void Start();
    void Update(std::span<const std::uint8_t> bytes);
    // The value of the bytes fed so far, in the low width_bits() bits; more may be fed after.
    // Throws std::logic_error when they are not a whole number of unit() bytes: the caller
    // checks a range's length against unit() before computing over it.
    std::uint64_t Value() const;

  private:
    std::string name_;
    int width_bits_;
    std::optional<std::size_t> unit_;
    std::uint64_t fed_ = 0;  // bytes since Start(), for the check against unit()
    std::unique_ptr<Calculator> calculator_;
};

// The value as it is written into an image: value_bytes() bytes, least significant first unless
// big_endian.
std::vector<std::uint8_t> ValueBytes(const Algorithm& algorithm, std::uint64_t value,
                                     bool big_endian);

}  // namespace binquelm::checksum
