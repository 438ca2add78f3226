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
          share/man/man1/picture-manager.1.gz share/man/man1/picture-store.1.gz
          share/doc/picture-manager/copyright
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
zcat "$prefix/share/man/man1/picture-store.1.gz" | grep -q '^\.TH PICTURE-STORE 1' || fail "man page"
[[ $("$prefix/bin/picture-manager" --version) == "picture-manager "[0-9]* ]] || fail "--version"
# A wrong option says where help is.
for program in picture-manager picture-store; do
    said=$("$prefix/bin/$program" --no-such-option 2>&1 >/dev/null) && fail "$program took a wrong option"
    [[ $said == *"; try --help" ]] || fail "$program: \"$said\" does not end with \"; try --help\""
done

# The installed program opens a library given as argument and runs until it is closed.
"$prefix/bin/picture-store" demo "$work/library" >/dev/null
QT_QPA_PLATFORM=offscreen "$prefix/bin/picture-manager" "$work/library" &
program=$!
sleep 3
kill -0 "$program" 2>/dev/null || fail "the installed program did not keep running"
kill "$program"
wait "$program" 2>/dev/null || true
[ -e "$work/library/配置.ini" ] || fail "the program did not work on the library it was given"

# The decoder modules are installed where the installed programs find them: an AVIF is imported,
# its size read through the HEIF module.
for type in webp heif tiff jxl; do
    [ -n "$(find "$prefix" -name "libpicture-codec-$type.so")" ] || fail "the $type decoder module is not installed"
done
[ -n "$(find "$prefix" -name "libpicture-text-engine.so")" ] || fail "the text engine module is not installed"
mkdir "$work/avif"
cp "$(dirname "$0")/../data/avif/kimono.avif" "$work/avif/"
"$prefix/bin/picture-store" init "$work/avif-library" >/dev/null
"$prefix/bin/picture-store" import "$work/avif-library" "$work/avif" >/dev/null 2>"$work/import-said" ||
    fail "the AVIF was not imported: $(cat "$work/import-said")"
# Its text is read through the installed text engine module.
! grep -q "无法加载\|没有找到" "$work/import-said" || fail "the text engine was not loaded: $(cat "$work/import-said")"
[ "$("$prefix/bin/picture-store" list "$work/avif-library" | wc -l)" -eq 1 ] || fail "the AVIF is not in the library"

# The Debian package, from a packaging build of its own (no tests, no benchmarks), with the font,
# Qt's translations and the desktop's opener among its dependencies.
packaging=$work/packaging
# Installed at a prefix of its own, too, to show where a copy of an installed program looks.
packaged=$work/packaged
cmake -S "$(dirname "$0")/../.." -B "$packaging" -DCMAKE_BUILD_TYPE=Release -DPICTURE_MANAGER_TESTS=OFF \
    -DPICTURE_MANAGER_BENCHMARKS=OFF -DCMAKE_INSTALL_PREFIX="$packaged" >/dev/null
cmake --build "$packaging" -j"$(nproc)" >/dev/null
(cd "$packaging" && cpack -G DEB -B "$work/package" >/dev/null)
package=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for needed in fonts-arphic-uming qt6-translations-l10n libqt6widgets6 libsqlcipher xdg-utils libwebp libheif libtiff libjxl; do
    [[ $depends == *"$needed"* ]] || fail "the package does not depend on $needed"
done
dpkg-deb -c "$package" >"$work/contents"
grep -q "usr/bin/picture-manager" "$work/contents" || fail "the package lacks the program"
# Only the programs, their decoder modules and their data: no test, benchmark or build file.
others=$(awk '{print $6}' "$work/contents" | grep -v -E '^\./usr/(bin/picture-(manager|store)|lib/picture-manager/libpicture-(codec-[a-z]+|text-engine)\.so|share/(applications|icons|man|metainfo|doc/picture-manager)(/|$))|/$' || true)
[ -z "$others" ] || fail "the package holds more than the programs and their data: $others"
# The programs are stripped: no symbol table, no debugging sections.
dpkg-deb -x "$package" "$work/unpacked"
for program in bin/picture-manager bin/picture-store lib/picture-manager/libpicture-codec-heif.so; do
    file "$work/unpacked/usr/$program" | grep -q ", stripped" || fail "$program is not stripped"
done
# The packaged program finds the packaged modules.
"$work/unpacked/usr/bin/picture-store" init "$work/packaged-library" >/dev/null
LD_DEBUG=libs "$work/unpacked/usr/bin/picture-store" import "$work/packaged-library" "$work/avif" >"$work/loading" 2>&1 ||
    fail "the packaged program did not import the AVIF"
grep -q "calling init: $work/unpacked/usr/lib/picture-manager/libpicture-codec-heif.so" "$work/loading" ||
    fail "the packaged program does not find its decoder modules"
# A copy of the installed program in a library's folder (where the program opens the library it
# lies in) finds the modules at the place it was installed at.
cmake --install "$packaging" --prefix "$packaged" >/dev/null
"$packaged/bin/picture-store" init "$work/library-of-a-copy" >/dev/null
cp "$packaged/bin/picture-store" "$work/library-of-a-copy/"
"$work/library-of-a-copy/picture-store" import "$work/library-of-a-copy" "$work/avif" >/dev/null 2>"$work/import-said" ||
    fail "a copy of the installed program did not import the AVIF: $(cat "$work/import-said")"
[ "$("$packaged/bin/picture-store" list "$work/library-of-a-copy" | wc -l)" -eq 1 ] ||
    fail "a copy of the installed program did not find its decoder modules"
! grep -q "无法加载" "$work/import-said" || fail "a copy of the installed program did not find its text engine"
# A module of another build (here the tested build's) is not loaded: it may call functions the
# program no longer has.
cp "$BUILD/codecs/libpicture-codec-heif.so" "$packaged/lib/picture-manager/"
"$packaged/bin/picture-store" init "$work/library-of-another-build" >/dev/null
"$packaged/bin/picture-store" import "$work/library-of-another-build" "$work/avif" >/dev/null 2>"$work/import-said" || true
grep -q "libpicture-codec-heif.so is of another build of the program" "$work/import-said" ||
    fail "a module of another build was not refused: $(cat "$work/import-said")"
[ "$("$packaged/bin/picture-store" list "$work/library-of-another-build" | wc -l)" -eq 0 ] ||
    fail "an AVIF was imported through a module of another build"
# lintian's errors are faults of the package; its warnings are read, not failed on.
if command -v lintian >/dev/null; then
    lintian --tag-display-limit 0 "$package" >"$work/lintian" 2>&1 || true
    cat "$work/lintian"
    ! grep -q '^E:' "$work/lintian" || fail "lintian finds errors in the package"
fi
echo "installed and packaged"
