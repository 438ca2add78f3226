#!/usr/bin/env bash
# picture-store import of 999 distinct pictures against copying the same files with cp and one
# sync: each run in turn into a fresh folder, after one warm-up round; prints the medians and
# their ratio. SIZE is the pictures' size, 1920x1080 unless given.
#   bench/import.sh [BUILD_FOLDER] [SIZE] [ROUNDS]
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
SIZE=${2:-1920x1080}
ROUNDS=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 999 distinct pictures: one photograph-like scene, each with a white square of its own place on
# it (the import takes no picture twice, so copies of one picture would not do).
mkdir "$work/pictures"
convert -size "$SIZE" plasma:fractal "$work/base.png"
for i in $(seq 1 999); do
    x=$((i % 40 * 40)) y=$((i / 40 * 40))
    convert "$work/base.png" -fill white -draw "rectangle $x,$y $((x + 20)),$((y + 20))" -quality 90 \
        "$work/pictures/p$(printf %03d "$i").jpg"
done
sync

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); echo "$end - $start" | bc -l; }
copy() { cp -r "$work/pictures" "$1" && sync; }
import() { "$BUILD/tools/picture-store" init "$1" && "$BUILD/tools/picture-store" import "$1" "$work/pictures"; }

copies=() imports=()
for ((round = 0; round <= ROUNDS; round++)); do
    c=$(seconds copy "$work/copy$round")
    i=$(seconds import "$work/library$round")
    rm -rf "$work/copy$round" "$work/library$round"
    if ((round > 0)); then copies+=("$c"); imports+=("$i"); fi
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
mc=$(median "${copies[@]}")
mi=$(median "${imports[@]}")
printf '999 pictures of %s, %s MB in all\n' "$SIZE" "$(du -sm "$work/pictures" | cut -f1)"
printf 'cp -r and one sync (baseline)     %8.2f s\n' "$mc"
printf 'picture-store import              %8.2f s   %.2f x baseline (target 3)\n' "$mi" "$(echo "$mi / $mc" | bc -l)"
