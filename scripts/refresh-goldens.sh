#!/bin/bash
# Draws the golden pictures again and writes them over the PNG files: the
# software device's scenes in tests/engine/platform/d3d9sw/golden/ and the
# staged game's frames in tests/game/app/golden/. Run it only when a change
# is meant to change its pictures, and review the new files (git diff shows
# which changed) before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
cmake --build "$BUILD" --target engine_tests game_tests -j4
ORVANTA_REFRESH_GOLDENS=1 "$BUILD/engine_tests" --gtest_filter='PipelineGoldenTest.*'
(cd "$BUILD" && ORVANTA_REFRESH_GOLDENS=1 ./game_tests --gtest_filter='Layouts/StartupPictureTest.*')
git status --short tests/engine/platform/d3d9sw/golden tests/game/app/golden
