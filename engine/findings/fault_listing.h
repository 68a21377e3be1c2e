#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "findings/fault.h"

namespace binquelm {

// The faults of a strict read as every front end lists them to a person: in the order of the
// file, the first few of each kind unless every one is asked for, then how many of each kind
// were left out.
struct FaultListing {
    struct Cut {
        FaultKind kind;
        std::size_t count = 0;   // of the kind in all
        std::size_t listed = 0;  // of them listed
    };
    std::vector<LoadFault> listed;
    std::vector<Cut> cut;  // in the order each kind was first found
};

FaultListing ListFaults(std::span<const LoadFault> faults, bool all);

// "16 places of one kind (overlap), 5 listed".
std::string CutText(const FaultListing::Cut& cut);

}  // namespace binquelm
