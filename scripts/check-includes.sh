#!/usr/bin/env bash
# Checks the layering of the sources. Bottom to top:
#   engine/core → engine/platform → engine/ui → game/framework →
#   game/sim (the simulation) → game/ui (the screens) → game/app (the
#   application).
# A file may include headers of its own layer and of the layers below it,
# never of a layer above. Besides, only engine/platform/ (with its own tests,
# which drive SDL's dummy drivers, and the benchmarks, which time SDL's
# software renderer) includes SDL headers.
# Prints every offending line and fails when there is one.
#   check-includes.sh [ROOT]   (ROOT: the tree to check, the repository by default)
set -uo pipefail
if [ $# -ge 1 ]; then cd "$1" || exit 2; else cd "$(dirname "$0")/.." || exit 2; fi

# The layer of a path (a source file or an included header), or -1 when the
# path lies outside the layered folders; the layers' names.
layers_awk='
function layer(path) {
  if (path ~ /^engine\/core\//) return 0
  if (path ~ /^engine\/platform\//) return 1
  if (path ~ /^engine\/ui\//) return 2
  if (path ~ /^game\/framework\//) return 3
  if (path ~ /^game\/sim\//) return 4
  if (path ~ /^game\/ui\//) return 5
  if (path ~ /^game\/app\//) return 6
  return -1
}
BEGIN {
  split("engine core|engine platform|engine UI|game framework|simulation|screens|application", names, "|")
}
{
  file = $0; sub(/:.*/, "", file)
  header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
  from = layer(file); to = layer(header)
  if (from >= 0 && to > from) print $0 "   (" names[from + 1] " includes " names[to + 1] ")"
}'

sources=(engine game tests bench tools)
existing=()
for folder in "${sources[@]}"; do [ -d "$folder" ] && existing+=("$folder"); done
files=(--include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.c' --include='*.inl')

failed=0
upward=""
layered=()
for folder in engine game; do [ -d "$folder" ] && layered+=("$folder"); done
if [ ${#layered[@]} -gt 0 ]; then
  upward=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(engine|game)/' "${files[@]}" "${layered[@]}" |
    awk "$layers_awk")
fi
sdl_outside=""
if [ ${#existing[@]} -gt 0 ]; then
  sdl_outside=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL[^/"<>]*\.h[">]' "${files[@]}" \
    "${existing[@]}" | grep -vE '^((tests/)?engine/platform/|bench/)')
fi

if [ -n "$upward" ]; then
  echo "a layer must not include a layer above it:"
  echo "$upward"
  failed=1
fi
if [ -n "$sdl_outside" ]; then
  echo "only engine/platform/, its tests and bench/ may include SDL headers:"
  echo "$sdl_outside"
  failed=1
fi
[ $failed -eq 0 ] && echo "Include rules: no layer includes one above it; SDL headers only in engine/platform/, its tests and bench/"
exit $failed
