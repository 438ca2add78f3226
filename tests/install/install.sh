#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks what lands where, validates the desktop entry
# and the AppStream metainfo, starts the installed program on a library given as argument, and
# makes the Debian package.   install.sh BUILD_FOLDER
set -euo pipefail
BUILD=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$BUILD" --prefix "$prefix" >/dev/null
expected=(bin/picture-manager bin/picture-store
          share/applications/picture-manager.desktop
          share/icons/hicolor/scalable/apps/picture-manager.svg
          share/man/man1/picture-manager.1 share/man/man1/picture-store.1
          share/metainfo/io.github.picture_manager.metainfo.xml)
for size in 16 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/picture-manager.png")
done
for file in "${expected[@]}"; do
    [ -s "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/picture-manager" ] || fail "the program is not executable"
desktop-file-validate "$prefix/share/applications/picture-manager.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.picture_manager.metainfo.xml" >/dev/null ||
    fail "metainfo"
grep -q '^\.TH PICTURE-STORE 1' "$prefix/share/man/man1/picture-store.1" || fail "man page"
[[ $("$prefix/bin/picture-manager" --version) == "picture-manager "[0-9]* ]] || fail "--version"

# The installed program opens a library given as argument and runs until it is closed.
"$prefix/bin/picture-store" demo "$work/library" >/dev/null
QT_QPA_PLATFORM=offscreen "$prefix/bin/picture-manager" "$work/library" &
program=$!
sleep 3
kill -0 "$program" 2>/dev/null || fail "the installed program did not keep running"
kill "$program"
wait "$program" 2>/dev/null || true
[ -e "$work/library/配置.ini" ] || fail "the program did not work on the library it was given"

# The Debian package, with the font and Qt's translations among its dependencies.
(cd "$BUILD" && cpack -G DEB -B "$work/package" >/dev/null)
package=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for needed in fonts-arphic-uming qt6-translations-l10n libqt6widgets6 libsqlcipher; do
    [[ $depends == *"$needed"* ]] || fail "the package does not depend on $needed"
done
dpkg-deb -c "$package" >"$work/contents"
grep -q "usr/bin/picture-manager" "$work/contents" || fail "the package lacks the program"
echo "installed and packaged"
