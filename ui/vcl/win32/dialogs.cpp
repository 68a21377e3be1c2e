// The common file dialogs of Windows.

#include <windows.h>

#include <commdlg.h>

#include "../dialogs.h"
#include "../forms.h"
#include "../platform.h"
#include "native.h"

namespace vcl {

namespace {

// Long enough for any path Windows takes (32,767 UTF-16 units).
constexpr DWORD kFileNameBuffer = 32768;

}  // namespace

namespace win32 {

// Builds the filter as the dialog reads it: description and patterns each end in a null, and one
// more null ends the list. "Text" with *.txt and *.log becomes Text, null, *.txt;*.log, null,
// null.
FileDialogSetup SetupOf(const TFileDialogRequest& request) {
    FileDialogSetup setup;
    for (const TFilterPair& pair : ParseFilter(request.filter)) {
        std::string patterns;
        for (const std::string& pattern : pair.patterns)
            patterns += (patterns.empty() ? "" : ";") + pattern;
        setup.filter += Wide(pair.description) + L'\0' + Wide(patterns) + L'\0';
    }
    if (!setup.filter.empty()) setup.filter += L'\0';
    setup.flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (request.kind == TFileDialogKind::kSave) setup.flags |= OFN_OVERWRITEPROMPT;
    return setup;
}

}  // namespace win32

std::optional<std::string> platform::RunFileDialog(const TFileDialogRequest& request,
                                                   TForm& owner) {
    // Must live until the dialog returns, since the dialog structure points into its filter
    // string.
    const win32::FileDialogSetup setup = win32::SetupOf(request);
    std::wstring name = win32::Wide(request.file_name);
    // One buffer carries the suggested name in and the chosen path out, so it gets its full size
    // beforehand.
    name.resize(kFileNameBuffer, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = win32::HandleOf(owner);
    dialog.lpstrFilter = setup.filter.empty() ? nullptr : setup.filter.c_str();
    // Filters are counted from 1.
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = kFileNameBuffer;
    dialog.Flags = setup.flags;
    const BOOL confirmed = request.kind == TFileDialogKind::kOpen ? ::GetOpenFileNameW(&dialog)
                                                                  : ::GetSaveFileNameW(&dialog);
    // Cancelling and a failure of the dialog both end here, without a name.
    if (!confirmed) return std::nullopt;
    // Cuts the unused rest of the buffer, which would otherwise be converted along with the path.
    name.resize(name.find(L'\0'));
    return win32::Utf8(name);
}

}  // namespace vcl
