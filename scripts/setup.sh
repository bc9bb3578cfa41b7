#!/bin/sh
# Installs the Debian packages the build and the tests need; with the argument
# "package" also those that make and check the Debian package and render the
# icon, with "fuzz" the compiler and runtime of the fuzz targets. Quick and
# silent when everything is present already.
set -e

PACKAGES="build-essential cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev libzip-dev \
libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-liberation \
xvfb xauth imagemagick poppler-utils qt6-translations-l10n desktop-file-utils groff-base man-db \
libreoffice-writer-nogui libxlsxwriter-dev python3-openpyxl libifcplusplus-dev libboost-dev"
if [ "$1" = "package" ]; then
    PACKAGES="$PACKAGES dpkg-dev file lintian librsvg2-bin"
fi
if [ "$1" = "fuzz" ]; then
    PACKAGES="$PACKAGES clang libclang-rt-dev"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Устанавливаются пакеты / installing packages:$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
