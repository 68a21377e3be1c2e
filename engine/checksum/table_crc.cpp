#include "checksum/table_crc.h"

#include <array>

namespace binquelm::checksum {
namespace {

using Table = std::array<std::uint64_t, 256>;

// Bytes fed most significant bit first run through a register held at the top of 64 bits, so
// that every width shifts the same way; bytes fed least significant bit first run through a
// reflected register held at the bottom. Either way a byte is one lookup and a shift.
class TableCrc final : public CopyableCalculator<TableCrc> {
  public:
    explicit TableCrc(const CrcParameters& parameters)
        : parameters_(parameters), table_(MakeTable(parameters)) {}

    void Start() override {
        register_ = parameters_.refin ? Reflect(parameters_.init, parameters_.width)
                                      : parameters_.init << TopShift();
    }

    void Update(std::span<const std::uint8_t> bytes) override {
        const Table& table = *table_;
        std::uint64_t crc = register_;
        if (parameters_.refin) {
            for (const std::uint8_t byte : bytes)
                crc = (crc >> 8) ^ table[(crc ^ byte) & 0xFF];
        } else {
            for (const std::uint8_t byte : bytes)
                crc = (crc << 8) ^ table[(crc >> 56) ^ byte];
        }
        register_ = crc;
    }

    std::uint64_t Value() const override {
        const int width = parameters_.width;
        // The register in the order the bits were fed: reflected when refin.
        const std::uint64_t crc = parameters_.refin ? register_ : register_ >> TopShift();
        const bool reflect = parameters_.refin != parameters_.refout;
        return (reflect ? Reflect(crc, width) : crc) ^ parameters_.xorout;
    }

  private:
    int TopShift() const { return 64 - parameters_.width; }

    static std::shared_ptr<const Table> MakeTable(const CrcParameters& parameters) {
        auto table = std::make_shared<Table>();
        if (parameters.refin) {
            const std::uint64_t poly = Reflect(parameters.poly, parameters.width);
            for (unsigned byte = 0; byte < 256; ++byte) {
                std::uint64_t crc = byte;
                for (int bit = 0; bit < 8; ++bit)
                    crc = (crc & 1) ? (crc >> 1) ^ poly : crc >> 1;
                (*table)[byte] = crc;
            }
        } else {
            const std::uint64_t poly = parameters.poly << (64 - parameters.width);
            for (unsigned byte = 0; byte < 256; ++byte) {
                std::uint64_t crc = std::uint64_t{byte} << 56;
                for (int bit = 0; bit < 8; ++bit) {
                    crc = (crc >> 63) ? (crc << 1) ^ poly : crc << 1;
                }
                (*table)[byte] = crc;
            }
        }
        return table;
    }

    CrcParameters parameters_;
    std::shared_ptr<const Table> table_;  // shared by copies
    std::uint64_t register_ = 0;
};

}  // namespace

std::unique_ptr<Calculator> MakeTableCrc(const CrcParameters& parameters) {
    return std::make_unique<TableCrc>(parameters);
}

}  // namespace binquelm::checksum
