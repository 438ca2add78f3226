#!/usr/bin/env bash
# Installs what is missing, builds the program and the store tool, and starts the picture manager
# on a library folder (default ./library), creating a demo library there when it is new.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    cat <<'TEXT'
usage: ./run.sh [FOLDER]

Installs the Debian packages the program needs, builds picture-manager and picture-store in
build/, and starts picture-manager on the library folder FOLDER (default ./library).
A missing or empty FOLDER first gets a demo library of 40 generated pictures. A folder that
holds files but no data.edb is not a library and is left alone: make one with
  build/tools/picture-store init LIBRARY
  build/tools/picture-store import LIBRARY FOLDER-OF-PICTURES
TEXT
}

case "${1:-}" in
    -h | --help) usage; exit 0 ;;
    -*) echo "run.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
esac
[ $# -le 1 ] || { echo "run.sh: one library folder at most" >&2; exit 2; }
LIBRARY=${1:-./library}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset): start it from a desktop session" >&2
    exit 1
fi
if [ -e "$LIBRARY" ] && [ ! -e "$LIBRARY/data.edb" ] && [ -n "$(ls -A "$LIBRARY" 2>/dev/null)" ]; then
    echo "run.sh: $LIBRARY holds files but no data.edb, so it is no library folder; nothing was written." >&2
    echo "  To show those pictures, import them into a library of their own:" >&2
    echo "    build/tools/picture-store init LIBRARY && build/tools/picture-store import LIBRARY $LIBRARY" >&2
    exit 1
fi

source scripts/setup.sh
install_missing_packages
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target picture-manager picture-store
if [ ! -e "$LIBRARY/data.edb" ]; then
    ./build/tools/picture-store demo "$LIBRARY"
fi
exec ./build/src/picture-manager "$LIBRARY"
