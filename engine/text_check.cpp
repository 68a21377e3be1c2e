#include "text_check.h"

#include "conversion_job.h"
#include "converters.h"

namespace binquelm {

namespace {

class QuietStatusLine final : public StatusLine {
  public:
    void Display(std::string_view, Repaint) override {}
};

}  // namespace

void ReadTextWithCheck(TextKind kind, const std::string& path, ReadWatch& watch) {
    watch.output = ReadWatch::Output::kNone;
    QuietStatusLine status;
    ConversionJob job;
    job.direction =
        kind == TextKind::kQuelmHex ? direction::kQuelmHexToBin : direction::kStdHexToBin;
    job.inputPath = path;
    job.status = &status;
    job.watch = &watch;
    if (kind == TextKind::kQuelmHex) {
        QuelmHexToBin(job);
    } else {
        StdHexToBin(job);
    }
}

}  // namespace binquelm
