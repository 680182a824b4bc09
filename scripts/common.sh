# Shared by the project's scripts; source it.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${NOCTA_BUILD_DIR:-$root/build}
jobs=${NOCTA_JOBS:-$(nproc)}

step() { printf '== %s\n' "$*" >&2; }
fail() { printf '%s: %s\n' "$(basename "$0")" "$*" >&2; exit 1; }

# Installs those of the given packages that are missing; without arguments, those of packages.txt.
install_packages() {
    local wanted=("$@") missing=() package as_root=()
    ((${#wanted[@]})) || mapfile -t wanted < <(grep -vE '^(#|$)' "$root/packages.txt")
    local installed
    installed=$(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${wanted[@]}" 2>/dev/null || true)
    for package in "${wanted[@]}"; do
        grep -qxF "installed $package" <<<"$installed" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    step "Installing ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]
build() {
    local preset=$1 folder=$build_root/$1
    shift
    [[ -f $folder/build.ninja ]] || cmake -S "$root" -B "$folder" --preset "$preset" --log-level=WARNING >/dev/null
    cmake --build "$folder" --parallel "$jobs" ${1:+--target "$@"}
}
