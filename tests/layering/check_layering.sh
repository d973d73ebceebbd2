#!/usr/bin/env bash
# The system proper (common/, the four programs, the dialog framework and the Win32 subset's
# declarations) must build for real Windows later: no POSIX, Qt, <filesystem> or simulator
# includes. Only the programs' entry points (main_sim.cpp, main_win32.cpp) may reach the
# simulated PC, the Win32 layer and the backends.
set -u
root=$1
status=0
forbidden_system='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd\.h|fcntl\.h|dlfcn\.h|pthread\.h|spawn\.h|dirent\.h|signal\.h|sys/[^>]*|filesystem|Q[A-Za-z]*|qt[^>]*|windows\.h|[a-z]*ctrl\.h|commdlg\.h|shlobj\.h)>'
forbidden_local='^[[:space:]]*#[[:space:]]*include[[:space:]]*"(platform/sim/|platform/win32/|ui/headless/|ui/qt/|ui/win32/|ui/env/|sim/)'

check() {
    local pattern=$1
    shift
    local hits
    hits=$(grep -rnE "$pattern" "$@" --include='*.h' --include='*.cpp' 2>/dev/null \
        | grep -vE '/main_(sim|win32)\.cpp:')
    if [ -n "$hits" ]; then
        echo "$hits"
        status=1
    fi
}

portable=()
for dir in common halvgate halvask halvidle hvcheck; do
    [ -d "$root/$dir" ] && portable+=("$root/$dir")
done
framework=()
for file in "$root"/ui/*.h "$root"/ui/*.cpp "$root"/platform/*.h "$root"/platform/*.cpp; do
    [ -f "$file" ] && framework+=("$file")
done

check "$forbidden_system" "${portable[@]}" "${framework[@]}"
check "$forbidden_local" "${portable[@]}" "${framework[@]}"
if [ $status -ne 0 ]; then
    echo "The lines above include Linux-only or simulator code into portable code." >&2
fi

# The item data does not hang off the UI: Halvgate's configuration layer includes no dialog,
# no window's ids and nothing of the dialog framework.
portable_status=$status
status=0
check '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(ui/|halvgate/(mainwindow|access|settings|guard)/)' \
    "$root/halvgate/config"
if [ $status -ne 0 ]; then
    echo "The lines above make halvgate/config depend on a window or the dialog framework." >&2
fi
[ $portable_status -eq 0 ] || status=$portable_status
exit $status
