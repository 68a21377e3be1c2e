#include "job/recipe_paths.h"

namespace binquelm {

namespace {

#if defined(_WIN32)
constexpr std::string_view kSeparators = "/\\";
constexpr char kPlatformSeparator = '\\';
#else
constexpr std::string_view kSeparators = "/";
constexpr char kPlatformSeparator = '/';
#endif

bool IsSeparator(char c) {
    return kSeparators.find(c) != std::string_view::npos;
}

#if defined(_WIN32)
bool StartsWithDrive(std::string_view path) {
    if (path.size() < 2 || path[1] != ':') return false;
    const char letter = path[0];
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}
#endif

}  // namespace

bool IsAbsolutePath(std::string_view path) {
    if (!path.empty() && IsSeparator(path.front())) return true;
#if defined(_WIN32)
    return StartsWithDrive(path);
#else
    return false;
#endif
}

std::string FolderOf(std::string_view file) {
    std::size_t end = file.find_last_of(kSeparators);
    end = end == std::string_view::npos ? 0 : end + 1;
#if defined(_WIN32)
    if (end == 0 && StartsWithDrive(file)) end = 2;  // "C:factory.toml"
#endif
    return std::string(file.substr(0, end));
}

std::string JoinedPath(std::string_view folder, std::string_view path) {
    if (folder.empty() || IsAbsolutePath(path)) return std::string(path);
    std::string joined(folder);
    const char last = folder.back();
    const bool ends_folder =
        IsSeparator(last) || (folder.size() == 2 && folder[1] == ':' && IsAbsolutePath(folder));
    if (!ends_folder) {
        const std::size_t at = folder.find_last_of(kSeparators);
        joined += at == std::string_view::npos ? kPlatformSeparator : folder[at];
    }
    return joined + std::string(path);
}

}  // namespace binquelm
