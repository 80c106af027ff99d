#!/usr/bin/env bash
# Checks the layering of the sources: engine/ never includes game/, the game
# framework (game/framework/) includes no game layer above it, the
# simulation (game/characters/, game/city/) none of the screens or the
# application (game/gui/, game/hud/, game/interfaces/, game/views/,
# game/screens/, game/app/), and only
# engine/platform/ (with its own tests, which drive SDL's dummy drivers, and
# the benchmarks, which time SDL's software renderer) includes SDL headers.
# Prints every offending line and fails when there is one.
set -uo pipefail
cd "$(dirname "$0")/.."
sources=(engine game tests bench tools)
existing=()
for folder in "${sources[@]}"; do [ -d "$folder" ] && existing+=("$folder"); done
files=(--include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.c' --include='*.inl')

game_in_engine=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*game/' "${files[@]}" engine)
above_framework=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*game/(characters|city|gui|hud|interfaces|views|screens|app)/' \
  "${files[@]}" game/framework 2>/dev/null)
above_sim=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*game/(gui|hud|interfaces|views|screens|app)/' \
  "${files[@]}" game/characters game/city 2>/dev/null)
sdl_outside=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL[^/"<>]*\.h[">]' "${files[@]}" \
  "${existing[@]}" | grep -vE '^((tests/)?engine/platform/|bench/)')

failed=0
if [ -n "$game_in_engine" ]; then
  echo "engine/ must not include game/:"
  echo "$game_in_engine"
  failed=1
fi
if [ -n "$above_framework" ]; then
  echo "game/framework/ must not include the simulation, the screens or the application:"
  echo "$above_framework"
  failed=1
fi
if [ -n "$above_sim" ]; then
  echo "game/characters/ and game/city/ must not include the screens or the application:"
  echo "$above_sim"
  failed=1
fi
if [ -n "$sdl_outside" ]; then
  echo "only engine/platform/, its tests and bench/ may include SDL headers:"
  echo "$sdl_outside"
  failed=1
fi
[ $failed -eq 0 ] && echo "Include rules: engine/ includes no game/ header; game/framework/ no game layer above it; game/characters/ and game/city/ no screen or application header; SDL headers only in engine/platform/, its tests and bench/"
exit $failed
