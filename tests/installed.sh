#!/bin/sh
# Installs a build into a scratch prefix, and uses it as a newcomer would: installed.sh BUILD_FOLDER
set -eux

examples=$(cd "$(dirname "$0")/../examples" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$1" --prefix "$scratch/prefix" >/dev/null
cd "$scratch"

cmake -S "$examples" -B built -G Ninja -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build built
# shellcheck disable=SC2046
cc "$examples/draw_page.c" $(PKG_CONFIG_PATH=prefix/lib/pkgconfig pkg-config --cflags --libs vern32) -o draw_page

built/draw_page "$examples/sample.pdf" >first.ppm
LD_LIBRARY_PATH=prefix/lib ./draw_page "$examples/sample.pdf" | cmp - first.ppm
[ "$(head -n 2 first.ppm | tail -n 1)" = "540 284" ]

words=$(prefix/bin/vern info "$examples/sample.pdf" --plugin built/word_count.so | sed -n 's/ words, no outline$//p')
[ "$words" -gt 50 ]

# Only flat C names leave the library.
[ -z "$(nm -D --defined-only prefix/lib/libvern32.so.1 | grep ' _Z')" ]

# Without one of the fonts that the engine cannot do without, the command names it and stops.
mv prefix/lib/FONTS/zy______.pfb aside.pfb
status=0
prefix/bin/vern info "$examples/sample.pdf" 2>said.txt >/dev/null || status=$?
mv aside.pfb prefix/lib/FONTS/zy______.pfb
[ "$status" -eq 1 ]
grep -q 'the file of the font ZarvoSerifMM is missing' said.txt
prefix/bin/vern info "$examples/sample.pdf" >/dev/null
