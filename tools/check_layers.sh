#!/bin/sh
# Checks that every include in src/ points to its own folder or to a lower floor.
# Usage: tools/check_layers.sh [ROOT]   (ROOT holds src/; default: the repository)
# Prints file:line for each include that points up a floor and exits 1 when there is one.
set -eu
ROOT="${1:-$(dirname "$0")/..}"
cd "$ROOT"

# The floors, bottom to top (docs/architecture.md says what lives on each).
FLOORS="platform net physics gameplay level render gui script checker frontend shell"

FILES=$(find src -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort)
# shellcheck disable=SC2086
exec awk -v floors="$FLOORS" '
BEGIN {
  n = split(floors, names, " ")
  for (i = 1; i <= n; i++) rank[names[i]] = i
  bad = 0
}
FNR == 1 {
  split(FILENAME, parts, "/")
  from = parts[2]
  if (!(from in rank)) {
    print FILENAME ": folder " from "/ is on no floor"
    bad = 1
  }
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
  target = $0
  sub(/^[^"]*"/, "", target)
  sub(/".*$/, "", target)
  slash = index(target, "/")
  if (slash == 0 || !(from in rank)) next
  to = substr(target, 1, slash - 1)
  if (!(to in rank)) {
    print FILENAME ":" FNR ": includes " target " from folder " to "/, which is on no floor"
    bad = 1
  } else if (rank[to] > rank[from]) {
    print FILENAME ":" FNR ": " from "/ includes " target ", which is a floor higher"
    bad = 1
  }
}
END { exit bad }' $FILES
