#!/bin/sh
# Remakes each document from its source: the office suite writes it, and qpdf takes out the compression that the
# engine does not read.
set -e
cd "$(dirname "$0")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for source in *.fodt; do
    soffice --headless --convert-to pdf --outdir "$scratch" "$source" >/dev/null 2>&1
    qpdf --stream-data=uncompress --object-streams=disable "$scratch/${source%.fodt}.pdf" "${source%.fodt}.pdf"
done
