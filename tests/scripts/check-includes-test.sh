#!/usr/bin/env bash
# Checks scripts/check-includes.sh on small trees of its own: includes down
# the layers pass; one include of any higher layer, from any layer, fails and
# the output names that line; an SDL header outside the platform fails.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-includes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# One folder of each layer, bottom to top.
folders=(engine/core engine/platform engine/ui game/framework game/sim/city game/ui/screens game/app)
# A tree whose every file includes the layer below it (and its own).
plant() {
  rm -rf "$work/tree"
  local below=""
  for folder in "${folders[@]}"; do
    mkdir -p "$work/tree/$folder"
    {
      echo "#include \"$folder/Own.h\""
      [ -n "$below" ] && echo "#include \"$below/Own.h\""
    } >"$work/tree/$folder/File.cpp"
    : >"$work/tree/$folder/Own.h"
    below=$folder
  done
}

plant
output=$(bash "$script" "$work/tree" 2>&1) || { echo "a tree that includes downwards fails:"; echo "$output"; failed=1; }

for ((i = 0; i < ${#folders[@]} - 1; i++)); do
  plant
  from=${folders[$i]}
  to=${folders[$((i + 1))]}
  echo "#include \"$to/Own.h\"" >>"$work/tree/$from/File.cpp"
  line=$(wc -l <"$work/tree/$from/File.cpp")
  output=$(bash "$script" "$work/tree" 2>&1)
  status=$?
  if [ $status -eq 0 ] || ! grep -qF "$from/File.cpp:$line:#include \"$to/Own.h\"" <<<"$output"; then
    echo "$from including $to: status $status, output:"; echo "$output"; failed=1
  fi
done

plant
echo '#include <SDL.h>' >>"$work/tree/game/ui/screens/File.cpp"
output=$(bash "$script" "$work/tree" 2>&1)
if [ $? -eq 0 ] || ! grep -qF "game/ui/screens/File.cpp:3:#include <SDL.h>" <<<"$output"; then
  echo "SDL outside the platform: output:"; echo "$output"; failed=1
fi

[ $failed -eq 0 ] && echo "check-includes: every case passes"
exit $failed
