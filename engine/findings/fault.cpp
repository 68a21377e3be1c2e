#include "findings/fault.h"

namespace binquelm {

std::string_view FaultKindWord(FaultKind kind) {
    switch (kind) {
        case FaultKind::kNotHex:
            return "not hex";
        case FaultKind::kCutShort:
            return "cut short";
        case FaultKind::kTooLong:
            return "too long";
        case FaultKind::kChecksum:
            return "checksum";
        case FaultKind::kNoColon:
            return "no colon";
        case FaultKind::kAfterEnd:
            return "after end";
        case FaultKind::kNoEnd:
            return "no end";
        case FaultKind::kByteOrderMark:
            return "byte-order mark";
        case FaultKind::kOverlap:
            return "overlap";
        case FaultKind::kOutside:
            return "outside";
        case FaultKind::kNoMark:
            return "no mark";
        case FaultKind::kUnknownType:
            return "unknown type";
        case FaultKind::kWrongCount:
            return "wrong count";
        case FaultKind::kCountRecord:
            return "count record";
        case FaultKind::kPadding:
            return "padding";
        case FaultKind::kNoData:
            return "no data";
        case FaultKind::kSegmentWrap:
            return "segment wrap";
        case FaultKind::kElf:
            return "elf";
        case FaultKind::kNotFirmware:
            return "not firmware";
        case FaultKind::kScattered:
            return "scattered";
        case FaultKind::kMore:
            return "more";
        case FaultKind::kRecordType:
            return "record type";
        case FaultKind::kAddressAbove00FF:
            return "address above 00FF";
        case FaultKind::kCountAbove16:
            return "count above 16";
        case FaultKind::kSkippedLine:
            return "skipped line";
        case FaultKind::kShortLine:
            return "short line";
        case FaultKind::kLongLine:
            return "long line";
        case FaultKind::kAddressText:
            return "address text";
        case FaultKind::kBelowZero:
            return "below zero";
        case FaultKind::kOtherKind:
            return "other kind";
    }
    return "fault";
}

}  // namespace binquelm
