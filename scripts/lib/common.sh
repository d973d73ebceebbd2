# Shared by scripts/run and scripts/test: install what a fresh Debian machine lacks, then
# configure and build one build folder.

HALVERN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
HALVERN_PACKAGES=(cmake ninja-build g++ clang libclang-rt-dev googletest libgtest-dev libgmock-dev
    libbenchmark-dev qt6-base-dev libxkbcommon-dev libvulkan-dev libgl-dev xvfb xauth clang-format nlohmann-json3-dev
    fonts-liberation g++-mingw-w64-i686 mingw-w64-i686-dev wine wine32:i386 wine64 imagemagick x11-utils clang-format-14)

# halvern_install_packages [PACKAGE...]: installs those missing of the packages named, by default
# all of HALVERN_PACKAGES.
halvern_install_packages() {
    local wanted=("$@")
    if [ ${#wanted[@]} -eq 0 ]; then
        wanted=("${HALVERN_PACKAGES[@]}")
    fi
    local missing=()
    for package in "${wanted[@]}"; do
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

# The tree is formatted with one clang-format major version: another version lays out some
# constructs differently, and the check would then fail on one machine and pass on the next.
HALVERN_CLANG_FORMAT_MAJOR=14

# Prints the path of the pinned clang-format; fails with a message when it is not installed.
halvern_clang_format() {
    local tool
    for tool in "clang-format-$HALVERN_CLANG_FORMAT_MAJOR" clang-format; do
        if command -v "$tool" >/dev/null 2>&1 &&
            "$tool" --version | grep -qE "version $HALVERN_CLANG_FORMAT_MAJOR\."; then
            command -v "$tool"
            return 0
        fi
    done
    echo "clang-format $HALVERN_CLANG_FORMAT_MAJOR is not installed" \
        "(apt-get install clang-format-$HALVERN_CLANG_FORMAT_MAJOR)" >&2
    return 1
}

# The C++ files of the tree, NUL-separated: tracked ones and new ones git does not ignore.
halvern_source_files() {
    git -C "$HALVERN_ROOT" ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
        while IFS= read -r -d '' file; do
            # A file deleted in the work tree is still in the index.
            [ -f "$HALVERN_ROOT/$file" ] && printf '%s\0' "$HALVERN_ROOT/$file"
        done
}
