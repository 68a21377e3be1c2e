#pragma once

#include <string>
#include <string_view>

namespace binquelm {

// File names written in a file that names other files (a merge recipe), read as the platform
// reads them: UTF-8 text, never normalised.

// Whether path names a file without the folder it is read from: "/..." on every platform; on
// Windows also "\..." (UNC "\\server\share\..." among them) and a drive letter, "C:\...",
// "C:/..." or "C:...", which names that drive's current folder and cannot be joined to another.
bool IsAbsolutePath(std::string_view path);

// The folder part of a file's path, with its separator: "recipes/" of "recipes/factory.toml",
// "" of "factory.toml".
std::string FolderOf(std::string_view file);

// path read from folder: an absolute path as it is, a relative one after the folder. The
// separator added is the folder's own last one, or the platform's.
std::string JoinedPath(std::string_view folder, std::string_view path);

}  // namespace binquelm
