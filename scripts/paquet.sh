#!/usr/bin/env bash
# Builds the suite (as scripts/build.sh) and makes its Debian package,
# build/tavo-outils_<version>_<arch>.deb, for `sudo apt install ./build/tavo-outils_….deb`,
# then has Debian's checker look at it: no error, no warning.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh
rm -f build/tavo-outils_*.deb
cpack --config build/CPackConfig.cmake -B build
paquet=$(ls build/tavo-outils_*.deb)
lintian --fail-on error,warning "$paquet"
echo "$paquet"
