#!/bin/bash
# Installs what the build and the tests need on Debian 12, only where missing.
# Runs as root, or through sudo for a user who has it.
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

needed=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

have_cmd cmake || needed+=(cmake)
have_cmd ninja || needed+=(ninja-build)
# The Makefiles generator's build is tested too.
have_cmd make || needed+=(make)
have_cmd i686-w64-mingw32-g++-posix || needed+=(g++-mingw-w64-i686-posix)
have_cmd i686-w64-mingw32-objdump || needed+=(binutils-mingw-w64-i686)
[ -d /usr/src/googletest/googletest ] || needed+=(googletest)
have_cmd iconv || needed+=(libc-bin)
# Reports are decoded strictly by Python's cp932 as well as by iconv, and the
# build draws the window program's icon with it.
have_cmd python3 || needed+=(python3)
have_cmd clang-format || needed+=(clang-format)
# The import libraries come from llvm-dlltool; the package's tests link
# consumers with clang-cl and lld-link as an MSVC toolchain would.
have_cmd llvm-dlltool || needed+=(llvm)
have_cmd clang || needed+=(clang)
have_cmd clang-cl || [ -x /usr/lib/llvm-14/bin/clang-cl ] || needed+=(clang-tools)
have_cmd lld-link || needed+=(lld)
have_pkg wine || needed+=(wine)
have_pkg wine32:i386 || needed+=(wine32:i386)
# The clipboard tests paste into a real X application on a virtual display.
have_cmd Xvfb || needed+=(xvfb)
have_cmd xclip || needed+=(xclip)
# The window program shows Japanese glyphs under Wine with a Japanese font;
# scripts/screenshot.sh turns the window's picture into a PNG with netpbm.
have_pkg fonts-ipafont-gothic || needed+=(fonts-ipafont-gothic)
have_cmd pnmtopng || needed+=(netpbm)
# The wineserver test looks for the prefix's server among the processes.
have_cmd pgrep || needed+=(procps)
# The pure code runs on an emulated 486: qemu-i386, and the host's linker to
# wrap the image as an i386 Linux program.
have_cmd qemu-i386 || needed+=(qemu-user)
have_cmd ld || needed+=(binutils)

if [ ${#needed[@]} -eq 0 ]; then
    exit 0
fi

echo "install-deps: installing ${needed[*]}" >&2
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${needed[@]}" >/dev/null
