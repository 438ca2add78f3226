# Shared by run.sh and test.sh: the packages the project needs and the build.

PACKAGES=(build-essential cmake pkg-config qt6-base-dev libsqlcipher-dev libssl-dev libjpeg-dev libpng-dev libwebp-dev libheif-dev libtiff-dev libjxl-dev libx11-dev libxtst-dev libxcb1-dev
          libxdamage-dev libgdk-pixbuf-2.0-dev qt6-svg-dev xvfb xauth xdotool xclip x11-utils dbus-daemon weston qt6-wayland wl-clipboard imagemagick fonts-arphic-uming qt6-translations-l10n
          libtesseract-dev libleptonica-dev tesseract-ocr-chi-sim tesseract-ocr-chi-tra tesseract-ocr-eng fonts-wqy-microhei
          desktop-file-utils appstream dpkg-dev file bc lintian unicode-data bzip2)

install_missing_packages() {
    local missing=()
    local p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_project [BUILD_FOLDER [CMAKE_OPTION...]]
build_project() {
    local folder=${1:-build}
    shift || true
    cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$folder" -j"$(nproc)"
}
