#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/srecord/writer.h"
#include "image/address_image.h"
#include "io/file_io.h"
#include "io/io_error.h"
#include "job/binary_to_form.h"
#include "job/conversion_job.h"
#include "job/conversions.h"
#include "job/toolchain_load.h"
#include "kinds/input_kind.h"

namespace binquelm {

// The to-quelm, to-bin and to-dump directions: any input kind to one output form. The image of
// the input is written exactly as the existing directions write a binary file: to-quelm as
// bin-to-quelm, to-dump as bin-to-dump, to-bin padded as quelm-to-bin pads.
struct AnyInputJob {
    ConversionJob job;  // paths, 0xFF options, status, and the watch of a Quelm hex or dump read
    ContentKind kind = ContentKind::kBinary;
    bool kind_named = false;  // named by --from, rather than recognised
    OutputForm form = OutputForm::kQuelmHex;
    std::uint64_t base = 0;  // the address that becomes image offset 0 (Intel HEX, S-records, ELF)
    // The binary image's length; none: the smallest of 512 KiB, 1 MiB and 2 MiB that holds the
    // image (a dump's image is as long as its lines reach, a binary file as long as it is).
    std::optional<std::uint64_t> size;
    SRecordLayout srecords;  // to-srec's records
};

// A toolchain's file refused for its faults; nothing was written. what() sums them up.
class LoadRefused : public ConversionError {
  public:
    explicit LoadRefused(std::vector<LoadFault> faults);
    const std::vector<LoadFault>& faults() const { return faults_; }

  private:
    std::vector<LoadFault> faults_;
};

// Data outside the image: what() names the addresses and the --base that fits.
class LoadOutsideImage : public ConversionError {
  public:
    LoadOutsideImage(const std::string& text, ByteRange span, std::optional<std::uint64_t> fits)
        : ConversionError(text), span_(span), fitting_base_(fits) {}
    // The lowest and highest address the file stores, and the base that fits them, if any.
    const ByteRange& span() const { return span_; }
    const std::optional<std::uint64_t>& fitting_base() const { return fitting_base_; }

  private:
    ByteRange span_;
    std::optional<std::uint64_t> fitting_base_;
};

// What a conversion of any input read it as, and the warnings of a strict reader.
struct AnyInputOutcome {
    ContentKind kind = ContentKind::kBinary;  // a ":" file may turn out standard Intel HEX
    std::vector<LoadFault> warnings;
};

// Runs the job on its input, opened and started already (its head read to recognise it). The
// output is created only once the input is read whole and clean (a binary input streams
// through). Throws LoadRefused, LoadOutsideImage, TextNotClean (a Quelm hex or dump whose watch
// asks for a clean read), ImageLongerThanSize, or ConversionError.
AnyInputOutcome ConvertAnyInput(const AnyInputJob& job, StartedInput input);

}  // namespace binquelm
