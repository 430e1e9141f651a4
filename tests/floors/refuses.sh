#!/usr/bin/env bash
# A small tree with one include of each kind the floor check refuses, and one it allows: the check
# must fail and name each refused include by file and line, and only those.
set -euo pipefail
check=$1
tree=$(mktemp -d "${TMPDIR:-/tmp}/dovetide-floors-XXXXXX")
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/src/{core,ui,match,progression} "$tree"/gameserver "$tree"/engine/log
printf '#include "core/Entry.h"\n#include "ui/UIManager.h"\n' > "$tree/src/core/Entry.cpp"
printf '#include "progression/Leagues.h"\n#include "ui/UIManager.h"\n' > "$tree/src/match/Game.cpp"
printf '#include "core/Entry.h"\n' > "$tree/gameserver/Store.cpp"
printf '#include <SDL2/SDL.h>\n#include "../core/Entry.h"\n' > "$tree/src/ui/UIManager.h"
printf '#include "core/Entry.h"\n' > "$tree/engine/log/PlatformLog.cpp"

if out=$("$check" "$tree" 2>&1); then
  echo "the check passed a tree that breaks the floors:"; echo "$out"; exit 1
fi
expected=(
  'src/core/Entry.cpp:2: core may not include ui ("ui/UIManager.h")'
  'src/match/Game.cpp:1: match may not include progression ("progression/Leagues.h")'
  'gameserver/Store.cpp:1: gameserver may not include core ("core/Entry.h")'
  'src/ui/UIManager.h:1: ui reaches <SDL2/SDL.h> directly; game code goes through engine/'
  'src/ui/UIManager.h:2: "../core/Entry.h" climbs out of its folder; include from the root of a floor'
  'engine/log/PlatformLog.cpp:1: engine/log may not include core ("core/Entry.h")'
  '6 include(s) cross the floors; the table is in scripts/check-floors'
)
status=0
for line in "${expected[@]}"; do
  grep -qxF "$line" <<<"$out" || { echo "missing: $line"; status=1; }
done
[[ $(wc -l <<<"$out") -eq ${#expected[@]} ]] || { echo "unexpected lines:"; echo "$out"; status=1; }
exit $status
