#!/usr/bin/env bash
# registered-messages.sh [--check]
# Lists every window message the toolkit registers by name, one
# "name <TAB> file:line" per registration site. With --check it prints only
# the names registered in more than one place and fails on any: each name
# has one variable, in the lowest library that uses it, and every other
# user reads that variable.
# A registration site is a RegisterWindowMessage("NAME") call with a literal
# name or a KTRegisteredMessage NAME{"NAME"} definition.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CHECK=0
[[ "${1:-}" == "--check" ]] && CHECK=1
cd "$ROOT"

sites=$(grep -rnEo --include='*.h' --include='*.cpp' \
  'RegisterWindowMessageA?\("[^"]+"\)|KTRegisteredMessage[[:space:]]+[A-Za-z_0-9]+\{"[^"]+"\}' toolkit \
  | sed -E 's|^([^:]+:[0-9]+):.*"([^"]+)".*$|\2\t\1|' | sort || true)

if [[ $CHECK -eq 0 ]]; then
  printf '%s\n' "$sites"
  exit 0
fi

twice=$(printf '%s\n' "$sites" | awk -F'\t' 'NF == 2 { n[$1]++; at[$1] = at[$1] " " $2 } END { for (k in n) if (n[k] > 1) print k ":" at[k] }' | sort)
if [[ -n "$twice" ]]; then
  printf 'registered-messages: registered in more than one place: %s\n' "$twice" >&2
  exit 1
fi
echo "registered-messages: every name the toolkit registers has one place ($(printf '%s\n' "$sites" | grep -c .) names)"
