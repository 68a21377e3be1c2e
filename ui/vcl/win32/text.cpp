#include "native.h"
#include "utf16.h"

namespace vcl::win32 {

std::wstring Wide(std::string_view text) {
    std::wstring wide;
    binquelm::Utf8ToUtf16(text, wide);
    return wide;
}

std::string Utf8(std::wstring_view text) {
    std::string narrow;
    binquelm::Utf16ToUtf8(text, narrow);
    return narrow;
}

}  // namespace vcl::win32
