#!/usr/bin/env bash
# Installs what is missing, builds in build/ and runs every test.
#   ./test.sh             the ordinary build
#   ./test.sh --sanitize  everything built with AddressSanitizer and UndefinedBehaviorSanitizer in
#                         build-sanitize/, halting on the first report
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
case "${1:-}" in
    "")
        install_missing_packages
        build_project build
        cd build
        ;;
    --sanitize)
        install_missing_packages
        # Light optimisation and line tables only: the sanitizers find the same faults, the build is
        # much quicker.
        build_project build-sanitize -DPICTURE_MANAGER_SANITIZE=ON -DPICTURE_MANAGER_BENCHMARKS=OFF \
            -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1"
        cd build-sanitize
        export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=0
        export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
        # This compiler's AddressSanitizer allocator is not safe across fork: with no session bus,
        # libdbus forks to start one (dbus-launch), and the child can hang on the allocator's lock,
        # and the program's window with it. The sanitized programs run without a session bus
        # unless one is there; the tests of the portal start their own.
        export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-disabled:}
        ;;
    *)
        echo "usage: ./test.sh [--sanitize]" >&2
        exit 2
        ;;
esac
ctest --output-on-failure -j2
