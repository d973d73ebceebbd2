# Shared by scripts/fuzz and scripts/fuzz-smoke: the name, seed corpus and options of a fuzz
# target of a fuzz build (bin/fuzz_NAME).

# halvern_fuzz_name BINARY: NAME of bin/fuzz_NAME.
halvern_fuzz_name() {
    local base
    base=$(basename "$1")
    echo "${base#fuzz_}"
}

# halvern_fuzz_options NAME: the libFuzzer options of a target. Inputs up to 8 KiB, except the
# .reg parser, which needs room for keys thousands of levels deep; a dictionary of the format's
# tokens where fuzz/dict/NAME.dict exists.
halvern_fuzz_options() {
    local name=$1
    local max_len=8192
    case "$name" in
        reg_file) max_len=1048576 ;;
    esac
    echo "-max_len=$max_len"
    if [ -f "$HALVERN_ROOT/fuzz/dict/$name.dict" ]; then
        echo "-dict=$HALVERN_ROOT/fuzz/dict/$name.dict"
    fi
}

# halvern_fuzz_corpus NAME: the seed corpus kept in the repository.
halvern_fuzz_corpus() {
    echo "$HALVERN_ROOT/fuzz/corpus/$1"
}
