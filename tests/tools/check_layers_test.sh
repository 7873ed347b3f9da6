#!/bin/sh
# The layer check passes on a tree whose includes point down and fails, naming file and line,
# on an include that points up a floor or into a folder on no floor.
set -eu
CHECK="$1"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

mkdir -p "$TMP/src/physics" "$TMP/src/shell" "$TMP/src/script"
printf '#include "physics/world.h"\n#include <vector>\n' > "$TMP/src/physics/world.cpp"
printf '#pragma once\n' > "$TMP/src/physics/world.h"
printf '#include "shell/game.h"\n#include "script/actions.h"\n#include "physics/world.h"\n' \
  > "$TMP/src/shell/game.cpp"
printf '#include "level/trigger.h"\n' > "$TMP/src/script/actions.cpp"
sh "$CHECK" "$TMP" || { echo "FAIL: a clean tree was refused"; exit 1; }

# An upward include, on the third line of its file.
printf '#include "physics/world.h"\n\n  #include "script/actions.h"\n' > "$TMP/src/physics/step.cpp"
if out=$(sh "$CHECK" "$TMP"); then
  echo "FAIL: an upward include passed"; exit 1
fi
echo "$out" | grep -q '^src/physics/step.cpp:3: physics/ includes script/actions.h' ||
  { echo "FAIL: unexpected report: $out"; exit 1; }
rm "$TMP/src/physics/step.cpp"

# A folder that is on no floor.
mkdir -p "$TMP/src/editor"
printf '#include "physics/world.h"\n' > "$TMP/src/editor/editor.cpp"
if out=$(sh "$CHECK" "$TMP"); then
  echo "FAIL: a folder on no floor passed"; exit 1
fi
echo "$out" | grep -q 'src/editor/editor.cpp: folder editor/ is on no floor' ||
  { echo "FAIL: unexpected report: $out"; exit 1; }
echo "ok"
