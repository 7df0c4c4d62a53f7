#!/usr/bin/env bash
# Builds the suite and runs the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
./scripts/build.sh
# Benchmarks (label "bench") measure speed and run alone: ctest --test-dir build -L bench
ctest --test-dir build --output-on-failure -j"$(nproc)" -LE bench
