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

# One awk pass: a shell loop forking for each of the tens of thousands of
# include lines took minutes on a small machine.
printf '%s\n' "$edges" | awk -F'\t' '
  # the library of a folder under toolkit/ and its rank (0 lowest), as in the table above
  function lib(f) {
    if (f ~ /^(core|graphics)(\/|$)/) return "core 0"
    if (f ~ /^(visual|gauges|diagrams|charts)(\/|$)/) return "models 1"
    if (f ~ /^(ribbon\/description|controls\/outline)(\/|$)/) return "models 1"
    return "windows 2"
  }
  $1 == "" { next }
  $2 ~ /^toolkit\// {
    to = $2; sub(/^toolkit\//, "", to); sub(/\/[^\/]*$/, "", to)
    split(lib($1), f, " "); split(lib(to), t, " ")
    if (t[2] > f[2]) {
      print "include-graph: toolkit/" $1 " (" f[1] ") includes " $2 " (" t[1] ", a library above it)"
      faults++
    }
    next
  }
  $2 ~ /^platform\// { next }
  $2 ~ /\// {
    print "include-graph: toolkit/" $1 " includes " $2 ", which lies outside the toolkit and the platform"
    faults++
  }
  END {
    if (faults > 0) {
      print "include-graph: " faults " include(s) run against the library order" > "/dev/stderr"
      exit 1
    }
  }'
echo "include-graph: every toolkit include points to its own library or one below"
