#include "checksum/algorithm.h"

#include <stdexcept>
#include <utility>

#include "checksum/calculator.h"

namespace binquelm::checksum {

Algorithm::Algorithm(std::string name, int width_bits, std::optional<std::size_t> unit,
                     std::unique_ptr<Calculator> calculator)
    : name_(std::move(name)),
      width_bits_(width_bits),
      unit_(unit),
      calculator_(std::move(calculator)) {
    calculator_->Start();
}

Algorithm::Algorithm(const Algorithm& other)
    : name_(other.name_),
      width_bits_(other.width_bits_),
      unit_(other.unit_),
      fed_(other.fed_),
      calculator_(other.calculator_->Clone()) {}

Algorithm& Algorithm::operator=(const Algorithm& other) {
    if (this != &other) *this = Algorithm(other);
    return *this;
}

Algorithm::Algorithm(Algorithm&&) noexcept = default;
Algorithm& Algorithm::operator=(Algorithm&&) noexcept = default;
Algorithm::~Algorithm() = default;

void Algorithm::Start() {
    fed_ = 0;
    calculator_->Start();
}

void Algorithm::Update(std::span<const std::uint8_t> bytes) {
    fed_ += bytes.size();
    calculator_->Update(bytes);
}

std::uint64_t Algorithm::Value() const {
    if (unit_ && fed_ % *unit_ != 0) {
        throw std::logic_error(name_ + " takes whole " + std::to_string(*unit_) +
                               "-byte units; it was fed " + std::to_string(fed_) + " bytes");
    }
    return calculator_->Value();
}

std::vector<std::uint8_t> ValueBytes(const Algorithm& algorithm, std::uint64_t value,
                                     bool big_endian) {
    std::vector<std::uint8_t> bytes(algorithm.value_bytes());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t byte = static_cast<std::uint8_t>(value >> (8 * i));
        bytes[big_endian ? bytes.size() - 1 - i : i] = byte;
    }
    return bytes;
}

}  // namespace binquelm::checksum
