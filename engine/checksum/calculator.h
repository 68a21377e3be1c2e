#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace binquelm::checksum {

// The running computation behind an Algorithm: one implementation for each way of computing
// (zlib, Boost.CRC, a table built at run time, a sum).
class Calculator {
  public:
    virtual ~Calculator() = default;
    virtual void Start() = 0;
    virtual void Update(std::span<const std::uint8_t> bytes) = 0;
    virtual std::uint64_t Value() const = 0;
    virtual std::unique_ptr<Calculator> Clone() const = 0;
};

// Clone() for a calculator that is copied as it stands.
template <typename Derived>
class CopyableCalculator : public Calculator {
  public:
    std::unique_ptr<Calculator> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace binquelm::checksum
