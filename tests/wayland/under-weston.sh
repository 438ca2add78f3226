#!/bin/sh
# Runs a test program on a weston of its own, in a runtime folder of its own, with Qt's Wayland
# platform. WESTON_BACKEND chooses weston's back end (default headless-backend.so, which has no
# seat; x11-backend.so, on an X display, gives a keyboard and so the clipboard).
set -eu
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
weston --backend=${WESTON_BACKEND:-headless-backend.so} --socket=wayland-test --width=1280 --height=900 --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
weston=$!
trap 'kill $weston 2>/dev/null || true; wait $weston 2>/dev/null || true; rm -rf "$runtime"' EXIT
tries=0
while [ ! -S "$runtime/wayland-test" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then
        echo "weston did not start:" >&2
        cat "$runtime/weston.log" >&2
        exit 1
    fi
    sleep 0.1
done
WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland "$@"
