#!/usr/bin/env bash
# Builds the suite and runs the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
./scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
