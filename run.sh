#!/usr/bin/env bash
# Installs what is missing, builds, and starts the picture manager on a library folder
# (default ./library), creating a demo library there when it has no data.edb.
set -euo pipefail
cd "$(dirname "$0")"
LIBRARY=${1:-./library}
source scripts/setup.sh
install_missing_packages
build_project
mkdir -p "$LIBRARY"
if [ ! -e "$LIBRARY/data.edb" ]; then
    ./build/tools/picture-store demo "$LIBRARY"
fi
cp build/src/picture-manager "$LIBRARY/"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset); the program was built into $LIBRARY but cannot be shown" >&2
    exit 1
fi
exec "$LIBRARY/picture-manager"
