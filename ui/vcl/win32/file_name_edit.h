#pragma once

#include <windows.h>

namespace vcl::win32 {

// Makes an EDIT take a file dropped from Explorer as its whole text, the file's full name.
void TakeDroppedFileNames(HWND edit);

}  // namespace vcl::win32
