#!/bin/sh
# Makes the two forms of maths.pdf from maths.tex. Ghostscript, asked for PDF 1.1, embeds each Type 1 font with its
# encrypted part in hexadecimal digits; the binary form holds the same cipher bytes as bytes, and is otherwise the same.
# Needs latex, dvips, ps2pdf, qpdf and python3; run it here.
set -e
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
latex -interaction=batchmode -output-directory="$scratch" maths.tex >/dev/null
dvips -q -o "$scratch/maths.ps" "$scratch/maths.dvi"
ps2pdf -dCompatibilityLevel=1.1 "$scratch/maths.ps" "$scratch/compressed.pdf"
qpdf --stream-data=uncompress --object-streams=disable "$scratch/compressed.pdf" maths-hexadecimal.pdf
python3 - maths-hexadecimal.pdf "$scratch/binary.pdf" <<'PYTHON'
import re, sys
pdf = open(sys.argv[1], 'rb').read()
fontFile = re.compile(rb'<< /Length1 (\d+) /Length2 (\d+) /Length3 (\d+) /Length (\d+) >>\nstream\n')
out, at = b'', 0
for found in fontFile.finditer(pdf):
    clear, digits, trailer, length = map(int, found.groups())
    data = pdf[found.end():found.end() + length]
    cipher = bytes.fromhex(re.sub(rb'\s', b'', data[clear:clear + digits]).decode())
    data = data[:clear] + cipher + data[clear + digits:]
    out += pdf[at:found.start()] + b'<< /Length1 %d /Length2 %d /Length3 %d /Length %d >>\nstream\n' % (
        clear, len(cipher), trailer, len(data)) + data
    at = found.end() + length
open(sys.argv[2], 'wb').write(out + pdf[at:])
PYTHON
# The offsets have moved: qpdf writes a new cross-reference table.
qpdf --warning-exit-0 --stream-data=uncompress --object-streams=disable "$scratch/binary.pdf" maths-binary.pdf 2>/dev/null
