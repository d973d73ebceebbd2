# Shared by scripts/run and scripts/test: install what a fresh Debian machine lacks, then
# configure and build one build folder.

HALVERN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
HALVERN_PACKAGES=(cmake ninja-build g++ clang libclang-rt-dev googletest libgtest-dev libgmock-dev
    libbenchmark-dev qt6-base-dev libxkbcommon-dev libvulkan-dev libgl-dev xvfb xauth clang-format nlohmann-json3-dev
    fonts-liberation g++-mingw-w64-i686 mingw-w64-i686-dev wine wine32:i386 wine64 imagemagick x11-utils)

halvern_install_packages() {
    local missing=()
    for package in "${HALVERN_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$package")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo=sudo
    fi
    # 32-bit Wine comes from the i386 architecture.
    if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
    fi
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

# halvern_build PRESET: configures and builds one configuration of CMakePresets.json (plain,
# sanitize, fuzz or windows), warnings as errors. Ninja shows its progress as it goes.
halvern_build() {
    local preset=$1
    (cd "$HALVERN_ROOT" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j "$(nproc)")
}

# The folder a preset builds in.
halvern_build_dir() {
    case $1 in
        plain) echo "$HALVERN_ROOT/build" ;;
        sanitize) echo "$HALVERN_ROOT/build-sanitize" ;;
        fuzz) echo "$HALVERN_ROOT/build-fuzz" ;;
        windows) echo "$HALVERN_ROOT/build-windows" ;;
    esac
}
