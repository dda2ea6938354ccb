#!/usr/bin/env bash
# make_wcontent.sh <password-tool> <content-folder> <archive>
# Zips the content folder into the archive with encrypted entries; pages and scripts get
# a stored gzip variant beside them ("x.js" and "x.js.gz"), except files with include codes:
# the server expands those only in plain text.
set -euo pipefail
tool="$1"; content="$2"; archive="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -R "$content"/. "$work"/
( cd "$work"
  find . -type f \( -name '*.htm' -o -name '*.html' -o -name '*.js' \) -print0 |
    while IFS= read -r -d '' f; do
      grep -q '<!--#embed' "$f" || gzip -9 -n -c "$f" > "$f.gz"
    done
  rm -f "$archive.tmp"
  zip -q -X -r -P "$("$tool")" "$archive.tmp" . )
mv -f "$archive.tmp" "$archive"
