#!/usr/bin/env bash
# Start-up of the program on a library of 999 records, as it is after a first look in the quick
# picker, against an empty Qt Widgets window of the same size started the same way: each started
# under Xvfb in turn (A-B and B-A pairs), timed from exec until its window is first drawn and closed as a
# user closes it, repeated; prints both medians and their ratio. The same library
# with a 6000 x 4000 default picture is started beside them: its first paint should not wait for
# that picture.
#   bench/startup.sh [BUILD_FOLDER] [PAIRS]
set -euo pipefail
BUILD=${1:-build}
PAIRS=${2:-10}
here=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "$BUILD" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$BUILD/bench/bench_library_999" "$work/library" >/dev/null
"$BUILD/bench/bench_library_999" "$work/large-first" --large-first >/dev/null
# The program opens the library it lies in.
cp "$BUILD/src/picture-manager" "$work/library/"
cp "$BUILD/src/picture-manager" "$work/large-first/"
# The program keeps its settings (the window's place, the store as it was left) apart from the user's.
export XDG_CONFIG_HOME="$work/config"

# Seconds from exec of "$@" until its window titled $title is first drawn (first-paint watches the
# X server's damage reports, so nothing polls while the programs start).
time_to_window() {
    local title=$1
    shift
    if ! "$BUILD/bench/first-paint" "$title" "$@" 2>"$work/stderr"; then
        echo "startup.sh: no window \"$title\" from $1:" >&2
        cat "$work/stderr" >&2
    fi
}

# The library as it is after a first look in the quick picker: its thumbnails in the store. The
# picker makes them in the background; they are all written once the store stops growing.
use_library() {
    local library=$1 size=-1 now
    "$library/picture-manager" 2>/dev/null &
    local window=$!
    sleep 2
    "$library/picture-manager" --pick
    for ((s = 0; s < 120; s++)); do
        sleep 2
        now=$(stat -c %s "$library/data.edb")
        ((now == size)) && break
        size=$now
    done
    # Ended as the session ends it; it leaves the store as sound, as a close of its window does.
    kill "$window"
    wait "$window" || true
}

run_pairs() {
    use_library "$work/library"
    use_library "$work/large-first"
    local program=() empty=() derivation=() large=()
    for ((i = 0; i < PAIRS + 1; i++)); do
        # Each pair in turn starts with the one or the other: whatever a start leaves behind (the
        # last start's, the key derivation's) falls on both alike.
        if ((i % 2)); then
            p=$(time_to_window "溯昙图片管理器 V4.O" "$work/library/picture-manager")
            e=$(time_to_window "empty window" "$BUILD/bench/empty-window")
        else
            e=$(time_to_window "empty window" "$BUILD/bench/empty-window")
            p=$(time_to_window "溯昙图片管理器 V4.O" "$work/library/picture-manager")
        fi
        l=$(time_to_window "溯昙图片管理器 V4.O" "$work/large-first/picture-manager")
        # The allowance is timed beside each pair, as the machine is at that moment.
        k=$("$BUILD/bench/key-derivation" "$work/library/data.edb")
        if [[ -z $p || -z $e || -z $k || -z $l ]]; then
            echo "startup.sh: a start failed; no figures" >&2
            exit 1
        fi
        # The first pair warms the caches up.
        if ((i > 0)); then
            program+=("$p")
            empty+=("$e")
            derivation+=("$k")
            large+=("$l")
        fi
    done
    median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
    mp=$(median "${program[@]}")
    me=$(median "${empty[@]}")
    kd=$(median "${derivation[@]}")
    ml=$(median "${large[@]}")
    target=$(echo "1.25 * $me + $kd" | bc -l)
    printf 'empty Qt Widgets window (baseline)      %8.1f ms\n' "$(echo "$me * 1000" | bc -l)"
    printf 'one key derivation of the store         %8.1f ms\n' "$(echo "$kd * 1000" | bc -l)"
    printf 'picture-manager, 999 records            %8.1f ms   %.2f x baseline\n' \
        "$(echo "$mp * 1000" | bc -l)" "$(echo "$mp / $me" | bc -l)"
    printf 'target: 1.25 x baseline + key derivation %7.1f ms = %.2f x baseline: %s\n' \
        "$(echo "$target * 1000" | bc -l)" "$(echo "$target / $me" | bc -l)" \
        "$(if (($(echo "$mp <= $target" | bc -l))); then echo met; else echo "not met"; fi)"
    printf 'the same, 6000x4000 default picture     %8.1f ms   %.2f x the 1920x1080 one (target 1.05)\n' \
        "$(echo "$ml * 1000" | bc -l)" "$(echo "$ml / $mp" | bc -l)"
}

export -f time_to_window
export BUILD work PAIRS XDG_CONFIG_HOME
# -noreset: between two starts no client is connected, and a server that resets then refuses the next one.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c "$(declare -f run_pairs time_to_window use_library); run_pairs"
