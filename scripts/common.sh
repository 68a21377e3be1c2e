# Shared by ./run and ./test: install what is missing, then configure and build.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

install_packages() {
    mapfile -t packages < <(grep -v '^\s*#' "$root/scripts/packages" | grep -v '^\s*$')
    "$root/scripts/ensure-packages" "${packages[@]}"
}

build() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    local targets=()
    [[ -n "${BUILD_TARGETS:-}" ]] && targets=(--target $BUILD_TARGETS)
    cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}
