#include "io/native_file.h"

namespace binquelm {

// The platform parts (io/posix/, io/win32/) give the rest, Release() among it.

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = other.handle_;
        owned_ = other.owned_;
        path_ = std::move(other.path_);
        read_counter_ = other.read_counter_;
        other.handle_ = kNoHandle;
    }
    return *this;
}

NativeFile::~NativeFile() {
    Release();
}

}  // namespace binquelm
