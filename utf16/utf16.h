#pragma once

#include <string>
#include <string_view>

namespace binquelm {

// Conversions between the engine's UTF-8 text and the UTF-16 of the Windows API. Each returns
// false, leaving out empty, for text that is not valid in its encoding.
bool Utf8ToUtf16(std::string_view text, std::wstring& out);
bool Utf16ToUtf8(std::wstring_view text, std::string& out);

}  // namespace binquelm
