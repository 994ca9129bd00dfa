#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export SDL_AUDIODRIVER=dummy
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset ci
cmake --build --preset ci -j "$jobs"
# A few seconds of real fuzzing per target (ctest below also replays every committed corpus).
scripts/fuzz.sh --seconds "${OUTBREAK_FUZZ_SECONDS:-5}"
ctest --preset ci -j "$jobs"
