#!/usr/bin/env bash
# Installs every Debian package the project needs, and only what is missing.
# Later work appends to PACKAGES; keep one package per line, with why it is needed.
set -euo pipefail

PACKAGES=(
  g++ clang cmake ninja-build ccache pkg-config git   # toolchain
  libgtest-dev libgmock-dev libbenchmark-dev          # tests and benchmarks
  libboost-dev libboost-thread-dev libboost-date-time-dev  # Asio, Signals2, Thread
  libjsoncpp-dev                                      # JSON API
  libfreetype-dev libfontconfig-dev                   # glyph rendering
  fonts-dejavu-core                                   # the face the build puts in the program's Fonts folder
  libminizip-dev zlib1g-dev libpng-dev                # web content archive, images
  libpixman-1-dev                                     # platform raster engine
  ffmpeg                                              # test material and checks
  curl libxml2-utils zip python3                      # real clients and parsers in tests
  time lld                                            # build and suite times in scripts/test.sh; the faster linker
  libdvbpsi-dev libzvbi-dev                           # reference decoders in tests
  libavcodec-dev libavformat-dev libavutil-dev        # reference DVB subtitle decoder in tests
  iproute2 procps                                     # network namespaces, process tools
  chromium wrk                                        # web page in a headless browser, web load runs
  nginx-light                                         # the web server's benchmark measures one nginx worker beside it
  libx11-dev libxtst-dev xvfb xauth                   # X11 display; X test extension and server for its tests
  python3-cairo                                       # artwork generator (scripts/artwork.sh, run by hand)
  libcairo2-dev                                       # printer pages written as PDF documents
  poppler-utils                                       # pdfinfo checks the printed PDF files in tests
  libxext-dev libxrandr-dev libxcursor-dev libxrender-dev libxfixes-dev  # X11 display: shared memory, shapes, monitors, cursor images, selection owners
  libxss-dev                                          # X11 display: the server's screen saver suspended while the program's time-outs are 0
  x11-utils xclip                                     # X11 display tests look from the X side (xprop, xwininfo, xclip)
  libxml2-dev libxslt1-dev                            # the XML document model: parsing, saving, XSLT
  libpolyclipping-dev                                 # vector drawing core: boolean operations on polygons
  locales                                             # de_DE.UTF-8: number texts tested under a decimal-comma locale
  xdg-utils                                           # the shell hands documents and links to xdg-open
  libosmesa6-dev libgl-dev                            # 3-D drawing: the off-screen GL library behind "opengl32.dll"
  iso-codes                                           # ISO 639-2 language names: the subtitle language table is checked against them
  tzdata                                              # time zones the clock tests name (Europe/Berlin, Australia/Lord_Howe)
)

# Generates the locales the tests switch to, once the locales package is there.
generate_locales() {
  if ! command -v locale-gen >/dev/null 2>&1; then return; fi
  if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then return; fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  generate_locales
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
generate_locales
