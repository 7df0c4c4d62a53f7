#!/usr/bin/env bash
# Builds the suite and runs the whole test suite through CTest.
# The catalogue-bound tests also run on a throwaway PostgreSQL server, started
# for the run and stopped at the end, whatever the outcome.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
./scripts/build.sh
source scripts/serveur-essai.sh
trap arreter_serveur_essai EXIT
# The server's data live in a folder of the temporary folder, which the
# server's system user can reach wherever the repository is checked out.
if ! demarrer_serveur_essai "$(mktemp -d "${TMPDIR:-/tmp}/tavo-serveur-essai.XXXXXX")"; then
  echo "Le serveur PostgreSQL d'essai n'a pas démarré." >&2
  exit 1
fi
# Benchmarks (label "bench") measure speed and run alone: ctest --test-dir build -L bench
ctest --test-dir build --output-on-failure -j"$(nproc)" -LE bench

# The Windows programs and their installer, built here and tested under Wine,
# when the libraries built for Windows are at hand (scripts/windows.sh).
if [ -d ../shared/windows ]; then
  ./scripts/windows.sh --tests
fi
