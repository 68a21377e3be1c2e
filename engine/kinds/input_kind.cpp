#include "kinds/input_kind.h"

namespace binquelm {

namespace {

const InputKindRow* KindRow(ContentKind kind) {
    for (const InputKindRow& row : kInputKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

const OutputFormRow& FormRow(OutputForm form) {
    for (const OutputFormRow& row : kOutputForms)
        if (row.form == form) return row;
    return kOutputForms[0];
}

}  // namespace

std::optional<ContentKind> InputKindFromWord(std::string_view word) {
    for (const InputKindRow& row : kInputKinds)
        if (row.word == word) return row.kind;
    return std::nullopt;
}

// A kind no reader is made for is read as a binary file, wherever it is named.
std::string_view InputKindWord(ContentKind kind) {
    const InputKindRow* row = KindRow(kind);
    return row != nullptr ? row->word : kInputKinds[0].word;
}

std::string_view InputKindName(ContentKind kind) {
    const InputKindRow* row = KindRow(kind);
    return row != nullptr ? row->name : kInputKinds[0].name;
}

bool TakesBase(ContentKind kind) {
    const InputKindRow* row = KindRow(kind);
    return row != nullptr && row->takes_base;
}

std::optional<OutputForm> OutputFormFromWord(std::string_view word) {
    for (const OutputFormRow& row : kOutputForms)
        if (row.word == word) return row.form;
    return std::nullopt;
}

std::string_view OutputFormWord(OutputForm form) {
    return FormRow(form).word;
}

std::string_view OutputFormName(OutputForm form) {
    return FormRow(form).name;
}

}  // namespace binquelm
