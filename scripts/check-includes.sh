#!/usr/bin/env bash
# Checks the layering of the sources. Bottom to top:
#   engine/core → engine/platform → engine/ui → game/framework →
#   game/sim (the simulation) → game/ui (the screens) → game/app (the
#   application).
# A file may include headers of its own layer and of the layers below it,
# never of a layer above. Inside a layer, the sub-layers below are ordered the
# same way: a file may include its own sub-layer and those before it in the
# list, never one after it. Besides, no two folders of engine/ and game/ may
# include each other, directly or through other folders (a circle), and only
# engine/platform/ (with its own tests, which drive SDL's dummy drivers, and
# the benchmarks, which time SDL's software renderer) includes SDL headers.
# Prints every offending line and fails when there is one.
#   check-includes.sh [ROOT]   (ROOT: the tree to check, the repository by default)
set -uo pipefail
if [ $# -ge 1 ]; then cd "$1" || exit 2; else cd "$(dirname "$0")/.." || exit 2; fi

# Sub-layers, bottom to top, as "folder: sub-folder sub-folder ...", where
# "." stands for the files of the folder itself.
sublayers='
engine/platform: os d3d9sw rendering sound text video .
game/sim: characters city
game/ui: widgets hud panels screens
game/ui/screens: . popups milestones city frontend
'

# Every include line of engine/ and game/ that names a header of engine/ or
# game/, as "file:line:text".
layered=()
for folder in engine game; do [ -d "$folder" ] && layered+=("$folder"); done
files=(--include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.c' --include='*.inl')
include_lines=""
if [ ${#layered[@]} -gt 0 ]; then
  include_lines=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(engine|game)/' "${files[@]}" "${layered[@]}")
fi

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

# Sub-layer rule: for each row of the table, a file under the row's folder
# may not include a header of a sub-folder ranked after its own; "." stands
# for the files that lie in the row's folder itself.
sublayers_awk='
BEGIN {
  count = split(table, rows, "\n")
  for (r = 1; r <= count; r++) {
    if (rows[r] !~ /:/) continue
    parent = rows[r]; sub(/:.*/, "", parent)
    list = rows[r]; sub(/^[^:]*:[[:space:]]*/, "", list)
    n = split(list, subs, /[[:space:]]+/)
    parents[++parentCount] = parent
    for (s = 1; s <= n; s++) rank[parent, subs[s]] = s
  }
}
# The sub-folder of the path under the folder, "." for a file in the folder
# itself, "" when the path lies outside it.
function part(path, folder,    rest) {
  if (index(path, folder "/") != 1) return ""
  rest = substr(path, length(folder) + 2)
  if (rest !~ /\//) return "."
  sub(/\/.*/, "", rest)
  return rest
}
{
  file = $0; sub(/:.*/, "", file)
  header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
  for (p = 1; p <= parentCount; p++) {
    parent = parents[p]
    from = part(file, parent); to = part(header, parent)
    if (from == "" || to == "" || from == to) continue
    if (!((parent, from) in rank) || !((parent, to) in rank)) continue
    if (rank[parent, to] > rank[parent, from]) {
      print $0 "   (" parent "/" from " includes " parent "/" to ")"
      break
    }
  }
}'

# Folders that include each other, directly or through other folders: every
# include line from one folder of the circle to another.
circles_awk='
{
  file = $0; sub(/:.*/, "", file)
  header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
  a = file; sub(/\/[^\/]*$/, "", a)
  b = header; sub(/\/[^\/]*$/, "", b)
  if (a == b) next
  folder[a] = 1; folder[b] = 1
  reach[a, b] = 1
  line[NR] = $0; lineFrom[NR] = a; lineTo[NR] = b
}
END {
  for (k in folder) for (i in folder) if ((i, k) in reach) for (j in folder) if ((k, j) in reach) reach[i, j] = 1
  for (n = 1; n <= NR; n++) {
    a = lineFrom[n]; b = lineTo[n]
    if (a != "" && ((b, a) in reach)) print line[n] "   (" a " and " b " include each other)"
  }
}'

sources=(engine game tests bench tools)
existing=()
for folder in "${sources[@]}"; do [ -d "$folder" ] && existing+=("$folder"); done

failed=0
upward=""
inside=""
circles=""
if [ -n "$include_lines" ]; then
  upward=$(awk "$layers_awk" <<<"$include_lines")
  inside=$(awk -v table="$sublayers" "$sublayers_awk" <<<"$include_lines")
  circles=$(awk "$circles_awk" <<<"$include_lines")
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
if [ -n "$inside" ]; then
  echo "a sub-layer must not include a sub-layer above it:"
  echo "$inside"
  failed=1
fi
if [ -n "$circles" ]; then
  echo "two folders must not include each other, directly or through others:"
  echo "$circles"
  failed=1
fi
if [ -n "$sdl_outside" ]; then
  echo "only engine/platform/, its tests and bench/ may include SDL headers:"
  echo "$sdl_outside"
  failed=1
fi
[ $failed -eq 0 ] && echo "Include rules: no layer or sub-layer includes one above it; no two folders include each other; SDL headers only in engine/platform/, its tests and bench/"
exit $failed
