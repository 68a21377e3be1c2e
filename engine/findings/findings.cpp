#include "findings/findings.h"

#include <algorithm>

namespace binquelm {

Findings::Group& Findings::GroupOf(const Kind& kind, std::uint64_t line) {
    for (Group& group : groups_) {
        if (group.kind.kind == kind.kind && group.kind.code == kind.code) return group;
    }
    groups_.push_back({kind, 0, line, 0});
    return groups_.back();
}

void Findings::ReplaceAll(const Kind& kind, std::uint64_t line, std::string text) {
    groups_.clear();
    listed_.clear();
    Add(kind, line, [&] { return std::move(text); });
}

std::uint64_t Findings::total() const {
    std::uint64_t total = 0;
    for (const Group& group : groups_)
        total += group.count;
    return total;
}

std::vector<Findings::Finding> Findings::Listed() const {
    std::vector<Finding> listed = listed_;
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return listed;
}

std::string Findings::Group::Text(std::string_view file) const {
    if (AboutTheFile()) return std::string(file) + " " + kind.one;
    return std::to_string(count) + " " + (count == 1 ? kind.one : kind.many);
}

std::string Findings::Summary(std::string_view file) const {
    if (groups_.empty()) return {};
    const Group& lead = groups_.front();
    std::string summary = lead.Text(file);
    if (!lead.AboutTheFile())
        summary += (lead.count == 1 ? " (at line " : " (first at line ") +
                   std::to_string(lead.first_line) + ")";
    if (groups_.size() > 1) {
        const std::uint64_t others = total() - lead.count;
        const std::size_t kinds = groups_.size() - 1;
        summary += ", and " + std::to_string(others) +
                   (others == 1 ? " more place" : " more places") + " of " + std::to_string(kinds) +
                   (kinds == 1 ? " other kind" : " other kinds");
    }
    return summary;
}

std::string Findings::NamedSummary(std::string_view file) const {
    if (groups_.empty()) return {};
    if (groups_.front().AboutTheFile()) return Summary(file);
    return std::string(file) + ": " + Summary(file);
}

std::string Findings::WhereListed(const std::string& input, bool read_again, std::string_view as) {
    const std::string check =
        "binquelm-cli check " + (as.empty() ? std::string() : "--as " + std::string(as) + " ");
    return read_again ? check + input + " lists them" : check + "lists them in a saved copy";
}

std::string Findings::ConversionWarning(const std::string& input, bool read_again) const {
    return NamedSummary(input) + "; " + WhereListed(input, read_again);
}

}  // namespace binquelm
