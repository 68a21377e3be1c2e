#pragma once

#include <boost/crc.hpp>
#include <memory>

#include "checksum/calculator.h"
#include "checksum/crc_parameters.h"

namespace binquelm::checksum {

// A CRC of fixed parameters, table-driven by Boost.CRC.
template <CrcParameters P>
class BoostCrc final : public CopyableCalculator<BoostCrc<P>> {
  public:
    using Crc = boost::crc_optimal<P.width, P.poly, P.init, P.xorout, P.refin, P.refout>;

    void Start() override { crc_.reset(); }
    void Update(std::span<const std::uint8_t> bytes) override {
        crc_.process_bytes(bytes.data(), bytes.size());
    }
    std::uint64_t Value() const override { return crc_.checksum(); }

  private:
    Crc crc_;
};

template <CrcParameters P>
std::unique_ptr<Calculator> MakeBoostCrc() {
    return std::make_unique<BoostCrc<P>>();
}

}  // namespace binquelm::checksum
