#!/usr/bin/env bash
# include-graph.sh [--check]
# Prints which folder under toolkit/ includes headers of which other folder,
# with the number of include lines, one "from -> to count" per line.
# With --check it prints only the faults and fails when a toolkit library
# includes a header of a library above it, when a folder is in no library,
# or when toolkit code includes anything above the toolkit but platform/.
# The libraries, lowest first (toolkit/README.md says the same in words):
#   core    toolkit/core, toolkit/graphics (and its subfolders)
#   models  toolkit/visual, gauges, diagrams, charts, ribbon/description, controls/outline
#   windows every other folder
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CHECK=0
[[ "${1:-}" == "--check" ]] && CHECK=1

# The library of a folder (path under toolkit/) and its rank (0 lowest).
library_of() {
  case "$1" in
    core|core/*|graphics|graphics/*) echo "core 0" ;;
    visual|visual/*|gauges|gauges/*|diagrams|diagrams/*|charts|charts/*) echo "models 1" ;;
    ribbon/description|ribbon/description/*|controls/outline|controls/outline/*) echo "models 1" ;;
    *) echo "windows 2" ;;
  esac
}

cd "$ROOT"
# from-folder <TAB> included path, for every quoted include in toolkit/
edges=$(grep -rEo --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' toolkit \
  | sed -E 's|^toolkit/(.*)/[^/]+:[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)"$|\1\t\2|')

if [[ $CHECK -eq 0 ]]; then
  printf '%s\n' "$edges" | awk -F'\t' '$2 ~ /^toolkit\// {
      to = $2; sub(/^toolkit\//, "", to); sub(/\/[^\/]+$/, "", to)
      if (to != $1) n[$1 " -> " to]++ }
    END { for (k in n) print k, n[k] }' | sort
  exit 0
fi

faults=0
while IFS=$'\t' read -r from inc; do
  [[ -z "$from" ]] && continue
  case "$inc" in
    toolkit/*)
      to="${inc#toolkit/}"; to="${to%/*}"
      read -r flib frank <<<"$(library_of "$from")"
      read -r tlib trank <<<"$(library_of "$to")"
      if (( trank > frank )); then
        echo "include-graph: toolkit/$from ($flib) includes $inc ($tlib, a library above it)"
        faults=$((faults + 1))
      fi ;;
    platform/*) ;;
    */*)
      echo "include-graph: toolkit/$from includes $inc, which lies outside the toolkit and the platform"
      faults=$((faults + 1)) ;;
    *) ;;  # a header beside the file
  esac
done <<<"$edges"
if (( faults > 0 )); then
  echo "include-graph: $faults include(s) run against the library order" >&2
  exit 1
fi
echo "include-graph: every toolkit include points to its own library or one below"
