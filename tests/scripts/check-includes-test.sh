#!/usr/bin/env bash
# Checks scripts/check-includes.sh on small trees of its own: includes down
# the layers and sub-layers pass; one include of any higher layer, from any
# layer, or of a higher sub-layer of the same layer fails and the output names
# that line; two folders that include each other fail; an SDL header outside
# the platform fails.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-includes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# One folder of each layer, bottom to top.
folders=(engine/core engine/platform engine/ui game/framework game/sim/city game/ui/screens game/app)
# Each layer's sub-layers, bottom to top (a folder's own files count as its
# sub-layer where the folder stands in the chain).
sublayers=(
  "engine/platform/os engine/platform/d3d9sw engine/platform/rendering engine/platform/sound engine/platform/text engine/platform/video engine/platform"
  "game/sim/characters game/sim/city"
  "game/ui/widgets game/ui/hud game/ui/panels game/ui/screens"
  "game/ui/screens game/ui/screens/popups game/ui/screens/milestones game/ui/screens/city game/ui/screens/frontend"
)
# A tree whose every file includes its own folder and the one below it.
plant_chain() {
  local below="" folder
  for folder in "$@"; do
    mkdir -p "$work/tree/$folder"
    {
      echo "#include \"$folder/Own.h\""
      [ -n "$below" ] && echo "#include \"$below/Own.h\""
    } >"$work/tree/$folder/File.cpp"
    : >"$work/tree/$folder/Own.h"
    below=$folder
  done
}
plant() {
  rm -rf "$work/tree"
  plant_chain "${folders[@]}"
  local chain
  for chain in "${sublayers[@]}"; do
    # shellcheck disable=SC2086
    plant_chain $chain
  done
  # Two sibling folders that no sub-layer orders.
  plant_chain game/framework/lists game/framework/files
}
# Plants an include of $2 in $1 and expects a failure that names the line.
expect_fault() {
  local from=$1 to=$2 what=$3 line output status
  echo "#include \"$to/Own.h\"" >>"$work/tree/$from/File.cpp"
  line=$(wc -l <"$work/tree/$from/File.cpp")
  output=$(bash "$script" "$work/tree" 2>&1)
  status=$?
  if [ $status -eq 0 ] || ! grep -qF "$from/File.cpp:$line:#include \"$to/Own.h\"" <<<"$output" ||
    ! grep -qF "$what" <<<"$output"; then
    echo "$from including $to: status $status, output:"; echo "$output"; failed=1
  fi
}

plant
output=$(bash "$script" "$work/tree" 2>&1) || { echo "a tree that includes downwards fails:"; echo "$output"; failed=1; }

for ((i = 0; i < ${#folders[@]} - 1; i++)); do
  plant
  expect_fault "${folders[$i]}" "${folders[$((i + 1))]}" "a layer must not include a layer above it"
done

for chain in "${sublayers[@]}"; do
  read -ra subs <<<"$chain"
  for ((i = 0; i < ${#subs[@]} - 1; i++)); do
    plant
    expect_fault "${subs[$i]}" "${subs[$((i + 1))]}" "a sub-layer must not include a sub-layer above it"
  done
done

# The files include the lists; the lists including the files close a
# circle, and so does a third folder between them.
plant
expect_fault game/framework/lists game/framework/files "two folders must not include each other"
plant
mkdir -p "$work/tree/game/framework/xml"
echo '#include "game/framework/files/Own.h"' >"$work/tree/game/framework/xml/File.cpp"
expect_fault game/framework/lists game/framework/xml "two folders must not include each other"

plant
echo '#include <SDL.h>' >>"$work/tree/game/ui/screens/File.cpp"
line=$(wc -l <"$work/tree/game/ui/screens/File.cpp")
output=$(bash "$script" "$work/tree" 2>&1)
status=$?
if [ $status -eq 0 ] || ! grep -qF "game/ui/screens/File.cpp:$line:#include <SDL.h>" <<<"$output"; then
  echo "SDL outside the platform: output:"; echo "$output"; failed=1
fi

[ $failed -eq 0 ] && echo "check-includes: every case passes"
exit $failed
