#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own.
#
#   scripts/check-includes.sh [ROOT]      (ROOT: the source tree, default ..)
#
# The layers, lowest first, and the folders that make them:
#   link       src/link
#   model      src/model
#   framework  src/ui/framework
#   pages      src/ui/pages, src/ui/settings
#   window     src/ui/window
#   app        src/app, src/main.cpp
# A file may include headers of its own layer and of any layer below it. The
# simulated devices (sim/) stand beside the application: they may include the
# link and the model, nothing of the UI or the shell. The one exception: the
# model takes the channel enumerations from the framework's QSelvaneChannels.h,
# a header-only file that depends on nothing.
#
# A header is found by its file name (an include such as "waveform/X.h" by
# X.h), so a file name must be unique across the layers; an include that names
# no header of ours (Qt, the standard library, generated files) is skipped.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

declare -A rank=([link]=0 [model]=1 [framework]=2 [pages]=3 [window]=4 [app]=5 [sim]=2)
declare -A layerOf
status=0

layer_of_path() {
    case "$1" in
    src/link/*) echo link ;;
    src/model/*) echo model ;;
    src/ui/framework/*) echo framework ;;
    src/ui/pages/* | src/ui/settings/*) echo pages ;;
    src/ui/window/*) echo window ;;
    src/app/* | src/main.cpp) echo app ;;
    sim/*) echo sim ;;
    *) echo "" ;;
    esac
}

allowed() { # allowed FROM TO INCLUDED-NAME
    local from=$1 to=$2 name=$3
    [[ $from == model && $to == framework && $name == QSelvaneChannels.h ]] && return 0
    if [[ $from == sim ]]; then
        [[ $to == link || $to == model || $to == sim ]]
        return
    fi
    [[ $to != sim ]] && ((rank[$to] <= rank[$from]))
}

files=$(find src sim -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
for f in $files; do
    [[ $f == *.h ]] || continue
    name=${f##*/}
    layer=$(layer_of_path "$f")
    [[ -n $layer ]] || continue
    if [[ -n ${layerOf[$name]:-} && ${layerOf[$name]} != "$layer" ]]; then
        echo "check-includes: $name is a header of two layers (${layerOf[$name]}, $layer)" >&2
        status=1
    fi
    layerOf[$name]=$layer
done

for f in $files; do
    from=$(layer_of_path "$f")
    [[ -n $from ]] || continue
    while IFS= read -r line; do
        number=${line%%:*}
        [[ $line =~ \"([^\"]+)\" ]] || continue
        included=${BASH_REMATCH[1]}
        name=${included##*/}
        to=${layerOf[$name]:-}
        [[ -n $to ]] || continue
        if ! allowed "$from" "$to" "$name"; then
            echo "$f:$number: includes \"$included\" ($to), which $from must not use" >&2
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" || true)
done

if ((status == 0)); then
    echo "check-includes: every include points down"
fi
exit $status
