#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/srecord/layout.h"
#include "io/file_io.h"
#include "io/io_error.h"

namespace binquelm {

// How the data records are laid out.
struct SRecordLayout {
    // 1, 2 or 3 (S1, S2, S3: 16-, 24- or 32-bit addresses); 0: the smallest that holds the
    // highest address.
    int data_type = 0;
    // Data bytes a record: 1 up to MaxSRecordBytes(data type).
    std::size_t record_bytes = 16;
};

// The most data bytes one record of data type 1, 2 or 3 holds: 252, 251 or 250.
constexpr std::size_t MaxSRecordBytes(int data_type) {
    return srecord::MaxDataBytes(data_type);
}

// The smallest data type whose addresses reach `address`: 1 up to 0xFFFF, 2 up to 0xFFFFFF, 3 up
// to 0xFFFFFFFF, and 0 past that, where no S-record reaches.
int SmallestSRecordType(std::uint64_t address);

// A layout S-records cannot have, or an address they cannot hold. Its text is for the user.
class SRecordLayoutError : public ConversionError {
  public:
    enum class Reason {
        kUnknownType,   // a data type other than 0 to 3
        kTypeTooSmall,  // a forced type whose addresses do not reach the data or the start
        kRecordBytes,   // 0, or more data bytes than a record of the type holds
        kPast32Bits,    // an address past 0xFFFFFFFF
    };
    SRecordLayoutError(Reason reason, const std::string& text)
        : ConversionError(text), reason_(reason) {}
    Reason reason() const { return reason_; }

  private:
    Reason reason_;
};

// Writes Motorola S-records: an optional header (S0), data records (S1, S2 or S3), a count record
// (S5 or S6) and the start record (S9, S8 or S7). Each record is built in the output's buffer in
// place, upper-case digits, lines ending CR LF.
//
// Data records are cut at multiples of record_bytes in address, not every record_bytes from the
// start of each run: so the file is the same however the data is handed over (a run in one call
// or in many, a run continued in the next call is joined), records of the same addresses line up
// between two files whatever their first address, and the lines match the other text forms this
// program writes, whose lines start at multiples of 16. The first record of a run that starts
// between two multiples, and the last one of a run that ends between them, are short. (objcopy
// cuts every record_bytes from a section's start; srec_cat does so too, and cuts again at its own
// internal block boundaries, unless told -Output_Block_Alignment, which cuts as this writer does.)
class SRecordWriter {
  public:
    // highest_address: the last address the data will reach, or the start address if that is
    // higher: it chooses the data type when the layout leaves it open. A forced type too small
    // for it, a record size the type does not allow, or an address past 0xFFFFFFFF is thrown as
    // SRecordLayoutError here, before anything is written.
    SRecordWriter(TextOutputFile& output, SRecordLayout layout, std::uint64_t highest_address);

    // Throws the SRecordLayoutError the constructor would, with no output: before one is created.
    static void Check(SRecordLayout layout, std::uint64_t highest_address);

    int data_type() const { return type_; }
    std::size_t record_bytes() const { return record_bytes_; }

    // The S0 record: address 0000 and the text's bytes, cut to what one record holds (252).
    // Before any data, at most once.
    void WriteHeader(std::string_view text);

    // Data at address on, in any number of calls with ascending addresses that do not overlap;
    // cut into records as the class comment says. Data the type's addresses do not reach is
    // thrown as SRecordLayoutError, with the records before it written.
    void WriteData(std::uint64_t address, std::span<const std::uint8_t> bytes);

    // The count record, S5 for up to 0xFFFF data records, S6 for up to 0xFFFFFF, none beyond (no
    // record holds the count); then the start record matching the data type, with the start
    // address or 0. A start address the type does not reach is thrown as SRecordLayoutError
    // before this writes anything. Last, once.
    void WriteEnd(std::optional<std::uint64_t> start_address);

    // Data records written so far.
    std::uint64_t data_records() const { return data_records_; }

  private:
    template <int kType>
    void WriteRun(std::uint64_t address, const std::uint8_t* data, std::size_t size);
    // Inline in the per-record loop, as the Quelm hex writer's full record: a call costs about a
    // tenth of the record.
    template <int kType>
    [[gnu::always_inline]] inline void WriteDataRecord(std::uint64_t address,
                                                       const std::uint8_t* data, std::size_t size);
    void WriteRecord(int type, std::uint64_t address, const std::uint8_t* data, std::size_t size);
    void WritePending();
    void CheckReach(std::uint64_t address, const char* what) const {
        CheckReach(type_, address, what);
    }
    static void CheckReach(int type, std::uint64_t address, const char* what);

    TextOutputFile& output_;
    const int type_;
    const std::size_t record_bytes_;
    bool header_allowed_ = true;  // no header, data or end yet
    bool ended_ = false;
    std::uint64_t next_address_ = 0;  // one past the last data byte handed over
    std::uint64_t data_records_ = 0;
    // The start of a record not yet full at the end of the last call, kept in case the next call
    // goes on with it.
    std::array<std::uint8_t, srecord::MaxDataBytes(1)> pending_{};
    std::uint64_t pending_address_ = 0;
    std::size_t pending_size_ = 0;
};

}  // namespace binquelm
