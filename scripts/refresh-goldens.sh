#!/bin/bash
# Draws the software device's golden scenes again and writes them over the
# PNG files in tests/engine/platform/d3d9sw/golden/. Run it only when a change
# to the pipeline is meant to change its pictures, and review the new files
# (git diff shows which changed) before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
cmake --build "$BUILD" --target engine_tests -j4
ORVANTA_REFRESH_GOLDENS=1 "$BUILD/engine_tests" --gtest_filter='PipelineGoldenTest.*'
git status --short tests/engine/platform/d3d9sw/golden
