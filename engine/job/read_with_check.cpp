#include "job/read_with_check.h"

#include "job/conversion_job.h"
#include "job/converters.h"

namespace binquelm {

namespace {

void Read(ContentKind kind, ConversionJob& job, ReadWatch& watch) {
    watch.output = ReadWatch::Output::kNone;
    SilentStatusLine status;
    job.direction =
        kind == ContentKind::kQuelmHex ? direction::kQuelmHexToBin : direction::kStdHexToBin;
    job.status = &status;
    job.watch = &watch;
    if (kind == ContentKind::kQuelmHex) {
        QuelmHexToBin(job);
    } else {
        StdHexToBin(job);
    }
}

}  // namespace

void ReadTextWithCheck(ContentKind kind, const std::string& path, ReadWatch& watch) {
    ConversionJob job;
    job.input_path = path;
    Read(kind, job, watch);
}

void ReadTextWithCheck(ContentKind kind, StartedInput input, ReadWatch& watch) {
    ConversionJob job;
    job.input_path = input.file.path();
    job.started_input = &input;
    Read(kind, job, watch);
}

}  // namespace binquelm
