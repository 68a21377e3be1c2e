#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "findings/fault.h"

namespace binquelm {

// What a check of a text found where the forgiving read differs from a strict one, grouped by
// kind. Only the first few of each kind keep their text unless every one is asked for, so that a
// file with a fault on every line costs no more than a count.
class Findings {
  public:
    static constexpr std::size_t kListedPerKind = 5;

    // How one kind is summed up: "record of type 02 was read as data" for one place,
    // "records of type 02 were read as data" for several. A kind found for the file as a whole
    // (line 0) is said of the file by its name: "has no end-of-file record".
    struct Kind {
        FaultKind kind;
        std::uint32_t code = 0;  // what sets apart findings of one kind: a record's type
        std::string one;
        std::string many;
    };

    struct Finding {
        std::uint64_t line;  // 0 for the file as a whole
        std::string text;
    };

    struct Group {
        Kind kind;
        std::uint64_t count = 0;
        std::uint64_t first_line = 0;
        std::size_t listed = 0;

        bool AboutTheFile() const { return first_line == 0; }
        // "fw.hex has no end-of-file record", "12 records have a wrong checksum".
        std::string Text(std::string_view file) const;
    };

    explicit Findings(bool list_all = false) : list_all_(list_all) {}

    // Adds a finding; make_text() is called only when its text is kept.
    template <typename MakeText>
    void Add(const Kind& kind, std::uint64_t line, MakeText&& make_text) {
        Group& group = GroupOf(kind, line);
        ++group.count;
        if (!list_all_ && group.listed >= kListedPerKind) return;
        ++group.listed;
        listed_.push_back({line, make_text()});
    }

    // Forgets everything found so far and keeps this one finding instead.
    void ReplaceAll(const Kind& kind, std::uint64_t line, std::string text);

    bool empty() const { return groups_.empty(); }
    bool list_all() const { return list_all_; }
    std::uint64_t total() const;
    const std::vector<Group>& groups() const { return groups_; }
    // The kept findings in the order of their lines (the file as a whole first).
    std::vector<Finding> Listed() const;

    // One line for all of it, the kind found first leading: "16 records of type 02 were read as
    // data (first at line 4098), and 3 more places of 2 other kinds", or "fw.hex has no
    // end-of-file record" when the file as a whole leads.
    std::string Summary(std::string_view file) const;
    // The same, with the file's name first: "fw.hex: 16 records of type 02 ...", "fw.hex has no
    // end-of-file record".
    std::string NamedSummary(std::string_view file) const;

    // The warning a conversion gives when the read of its input found anything, in the same words
    // wherever it is shown: "in.hex: <summary>; binquelm-cli check in.hex lists them". A stream
    // (standard input, a pipe) cannot be read a second time, so check is pointed to a saved copy.
    std::string ConversionWarning(const std::string& input, bool read_again) const;

    // The check that lists what was found, told to read the file as it was read (as: a kind's
    // word, or empty): "binquelm-cli check --as quelm in.hex lists them", or for a stream "...
    // lists them in a saved copy".
    static std::string WhereListed(const std::string& input, bool read_again,
                                   std::string_view as = {});

  private:
    Group& GroupOf(const Kind& kind, std::uint64_t line);

    bool list_all_;
    std::vector<Group> groups_;  // in the order each kind was first found
    std::vector<Finding> listed_;
};

}  // namespace binquelm
