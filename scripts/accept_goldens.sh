#!/usr/bin/env bash
# accept_goldens.sh <test binary> <golden folder> [gtest filter]: runs the
# golden-image tests of one binary into a scratch folder and copies every
# image (or table of calls) they made that differs from (or is missing in)
# the golden folder into it. Run it by hand, look at the changed images, and commit them;
# tests only ever compare.
set -euo pipefail
BINARY="$1"
GOLDEN="$2"
FILTER="${3:-*}"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
MARLEVO_TEST_OUTPUT="$OUT" "$BINARY" --gtest_filter="$FILTER" > /dev/null || true
mkdir -p "$GOLDEN"
count=0
for actual in "$OUT"/*.actual.png; do
  [ -e "$actual" ] || continue
  name="$(basename "$actual" .actual.png)"
  cp "$actual" "$GOLDEN/$name.png"
  count=$((count + 1))
done
# Tables of calls that stand for images (<name>.actual.txt) are accepted the same way.
for actual in "$OUT"/*.actual.txt; do
  [ -e "$actual" ] || continue
  name="$(basename "$actual" .actual.txt)"
  cp "$actual" "$GOLDEN/$name.txt"
  count=$((count + 1))
done
echo "accept_goldens.sh: $count image(s) or table(s) written to $GOLDEN"
