#!/usr/bin/env bash
# artwork.sh: redraws the committed bitmap artwork (cursors, icons, image
# strips, the skinned looks' colour styles) from the descriptions in res/*/artwork.txt. Run it by hand after
# changing a description, look at the changed images, and commit them; the
# build only reads the committed files.
# artwork.sh --check: redraws everything into a copy of res/ and fails unless every
# description reads and every drawn file equals the committed one.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
# The system interpreter: it is the one the python3-cairo package serves.
PYTHON=/usr/bin/python3
if ! "$PYTHON" -c 'import cairo' 2>/dev/null; then
  echo "artwork.sh: python3-cairo is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
cd "$ROOT"
if [ "${1:-}" = "--check" ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  cp -r res "$scratch/res"
  "$PYTHON" tools/artgen/style2007.py "$scratch" >/dev/null
  "$PYTHON" tools/artgen/style2010.py "$scratch" >/dev/null
  for description in res/toolkit/artwork.txt res/app/artwork.txt; do
    "$PYTHON" tools/artgen/artgen.py "$scratch" "$description" >/dev/null
  done
  if ! diff -rq res "$scratch/res"; then
    echo "artwork.sh: the descriptions no longer draw the committed artwork" >&2
    exit 1
  fi
  exit 0
fi
descriptions=("$@")
if [ ${#descriptions[@]} -eq 0 ]; then
  descriptions=(res/toolkit/artwork.txt res/app/artwork.txt)
  # the skinned looks' colour styles: descriptions and skins from palettes and recipes
  "$PYTHON" tools/artgen/style2007.py "$ROOT"
  "$PYTHON" tools/artgen/style2010.py "$ROOT"
fi
for description in "${descriptions[@]}"; do
  [ -f "$description" ] || continue
  "$PYTHON" tools/artgen/artgen.py "$ROOT" "$description"
done
