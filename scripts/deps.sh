#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the program need,
# when any is missing. Needs root (or sudo) for apt-get.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-qpa-plugins
  libgtest-dev libgmock-dev
  libzip-dev zip unzip
  libdeflate-dev zlib1g-dev libdeflate-tools  # libdeflate-gzip: the deflate limit in bench_pack
  libarchive-dev libzstd-dev liblzma-dev  # tar, and its zstd and xz
  nettle-dev  # SHA-256: the archives' checksums and their manifest digest
  libarchive-tools zstd xz-utils pigz  # bsdtar unpacks the links an archive keeps and reads the tarballs back; zstd and xz too; pigz is bench_tar's baseline
  python3  # the packer tests read the archives back with its zipfile too
  xvfb xauth xdotool x11-utils fonts-dejavu-core
  openbox  # a real window manager for the window-position test
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools  # translations: lupdate, lrelease
  librsvg2-bin  # the icon's sizes from its vectors
  bash-completion
  # The Debian package and the checks of what it installs.
  dpkg-dev debhelper lintian appstream
  desktop-file-utils libxml2-utils shared-mime-info  # the menu entry and the project type are checked
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages: ${missing[*]} (run as root to install them)" >&2
  exit 1
fi
