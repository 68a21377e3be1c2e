#include "findings/fault_listing.h"

#include <algorithm>

#include "findings/findings.h"

namespace binquelm {

FaultListing ListFaults(std::span<const LoadFault> faults, bool all) {
    FaultListing listing;
    std::vector<FaultListing::Cut> kinds;  // every kind, in the order first found
    for (const LoadFault& fault : faults) {
        auto kind = std::find_if(kinds.begin(), kinds.end(),
                                 [&](const auto& seen) { return seen.kind == fault.kind; });
        if (kind == kinds.end()) kind = kinds.insert(kinds.end(), {fault.kind, 0, 0});
        ++kind->count;
        if (!all && kind->listed >= Findings::kListedPerKind) continue;
        ++kind->listed;
        listing.listed.push_back(fault);
    }
    for (const auto& kind : kinds)
        if (kind.listed < kind.count) listing.cut.push_back(kind);
    return listing;
}

std::string CutText(const FaultListing::Cut& cut) {
    return std::to_string(cut.count) + " places of one kind (" +
           std::string(FaultKindWord(cut.kind)) + "), " + std::to_string(cut.listed) + " listed";
}

}  // namespace binquelm
