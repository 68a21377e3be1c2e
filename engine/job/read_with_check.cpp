#include "job/read_with_check.h"

#include "job/text_kinds.h"
#include "job/text_to_image.h"

namespace binquelm {

namespace {

template <class Text>
void Read(TextInputFile input, ReadWatch& watch) {
    TextRead<Text> read(watch);
    read.ReadAll(input, false, [](std::uint64_t) {});
    read.Finish();
}

}  // namespace

void ReadTextWithCheck(ContentKind kind, StartedInput input, ReadWatch& watch) {
    watch.output = ReadWatch::Output::kNone;
    if (kind == ContentKind::kQuelmHex) {
        Read<QuelmHexText>(TextInputFile(std::move(input)), watch);
    } else {
        Read<HexDumpText>(TextInputFile(std::move(input)), watch);
    }
}

void ReadTextWithCheck(ContentKind kind, const std::string& path, ReadWatch& watch) {
    ReadTextWithCheck(kind, StartInput(NativeFile::OpenInput(path), 0), watch);
}

}  // namespace binquelm
