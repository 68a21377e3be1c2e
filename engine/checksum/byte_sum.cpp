#include "checksum/byte_sum.h"

#include "checksum/crc_parameters.h"

namespace binquelm::checksum {
namespace {

class ByteSum final : public CopyableCalculator<ByteSum> {
  public:
    ByteSum(int bits, SumForm form) : mask_(WidthMask(bits)), form_(form) {}

    void Start() override { sum_ = 0; }
    void Update(std::span<const std::uint8_t> bytes) override {
        // Kept modulo 2^64, which 2^bits divides for every width.
        std::uint64_t sum = sum_;
        for (const std::uint8_t byte : bytes)
            sum += byte;
        sum_ = sum;
    }
    std::uint64_t Value() const override {
        switch (form_) {
            case SumForm::kNegated:
                return (0 - sum_) & mask_;
            case SumForm::kComplement:
                return ~sum_ & mask_;
            case SumForm::kPlain:
                break;
        }
        return sum_ & mask_;
    }

  private:
    std::uint64_t mask_;
    SumForm form_;
    std::uint64_t sum_ = 0;
};

}  // namespace

std::unique_ptr<Calculator> MakeByteSum(int bits, SumForm form) {
    return std::make_unique<ByteSum>(bits, form);
}

}  // namespace binquelm::checksum
