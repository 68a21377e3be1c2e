#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "findings/read_watch.h"
#include "findings/text_check.h"
#include "formats/quelm_hex/reader.h"
#include "image/image_bounds.h"
#include "io/line_sink.h"
#include "kinds/sniffing.h"

namespace binquelm {

// Watches the Quelm hex reader line by line and lists, in the watch's findings, every place where
// its forgiving read differs from what a strict Intel HEX reader would take: checksums, record
// types other than 00, 01 and 04, extended addresses above 00FF, counts above 16, records cut
// short or going on after their checksum, characters that are not digits, missing colons, data
// after the end-of-file record or none at all, and bytes stored twice.
class QuelmHexCheck final : public TextCheck {
  public:
    // How much of each line the converter keeps while checking: a record of 16 bytes with its
    // checksum, and enough beyond it to see what follows. Of the rest of a longer line, the check
    // is told where it goes on (LineRest), so that every line is judged whole.
    static constexpr std::size_t kCharsRead = 80;

    explicit QuelmHexCheck(ReadWatch& watch);

    // Takes what follows the kept characters of each line read (start: unknown, as the text input
    // hands the rest over first), until the line is judged.
    LineSink& LineRest(std::string_view start) override {
        static_cast<void>(start);
        return rest_;
    }
    void OnLine(const ParsedLine& line) override;

  private:
    // What a line holds after its first kCharsRead characters: its start, where the first
    // character other than a blank comes, and a few characters from there.
    class Rest final : public LineSink {
      public:
        static constexpr std::size_t kShownChars = 16;

        void Clear() {
            at_ = kCharsRead;
            start_.clear();
            column_ = 0;
            text_.clear();
            more_ = false;
        }
        bool Take(std::string_view piece) override;

        const std::string& start() const { return start_; }  // up to kShownChars
        bool blank() const { return column_ == 0; }
        std::size_t column() const { return column_; }  // 1-based
        const std::string& text() const { return text_; }
        bool more() const { return more_; }  // the line goes on after text

        // Forgets the rest once its line is judged; only a line longer than what is kept leaves
        // anything to forget.
        struct Judging {
            Rest& rest;
            ~Judging() {
                if (!rest.start_.empty()) [[unlikely]]
                    rest.Clear();
            }
        };

      private:
        std::size_t at_ = kCharsRead;  // where the next piece starts in the line
        std::string start_;
        std::size_t column_ = 0;
        std::string text_;
        bool more_ = false;
    };

    // Whether the whole line is blank from `from` on: the part kept and the rest.
    bool BlankFrom(std::string_view line, std::size_t from) const;

    // The checks every line gets: the colon, the digits, the length, the checksum. Returns
    // whether the line has the shape of a record, so that its fields mean something.
    bool CheckRecordShape(std::uint64_t line_number, std::string_view line, std::int32_t count);
    [[gnu::noinline]] bool ReportRecordShape(std::uint64_t line_number, std::string_view line,
                                             std::int32_t count);
    void CheckAfterEnd(std::uint64_t line_number, std::string_view line);

    void OnSegment(const ParsedLine& line);
    void OnSkipped(const ParsedLine& line);
    // Inline in OnLine, as most lines are records.
    [[gnu::always_inline]] inline void OnRecord(const ParsedLine& line);
    // What is missing at the end of the text, and the byte-order mark of a text of no other kind.
    void FinishText() override;
    void FinishOwnKind(const Sniff& sniff) override;

    Rest rest_;
    std::uint64_t end_record_line_ = 0;
};

}  // namespace binquelm
