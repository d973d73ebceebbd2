#!/usr/bin/env bash
# sim/ stands in for what is outside the system (the drivers, the helper libraries, the
# machine): it shares with the programs only what common/ declares, so it neither includes
# nor links a program's code. Arguments: the source root and the link list the configure step
# writes (layering/sim_links.txt: "target library" a line).
set -u
root=$1
links=$2
status=0
programs='(halvgate|halvask|halvidle|hvcheck)'

hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$programs/" "$root/sim" \
    --include='*.h' --include='*.cpp' 2>/dev/null)
if [ -n "$hits" ]; then
    echo "$hits"
    echo "The lines above include a program's code into sim/." >&2
    status=1
fi

if [ ! -s "$links" ]; then
    echo "$links is missing or empty: configure the build again." >&2
    exit 1
fi
hits=$(grep -E "^[^ ]+ $programs([_-][^ ]*)?$" "$links")
if [ -n "$hits" ]; then
    echo "$hits"
    echo "The sim/ targets above link a program's library." >&2
    status=1
fi
exit $status
