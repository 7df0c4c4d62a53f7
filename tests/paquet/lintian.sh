#!/bin/sh
# Debian's own checker on the package the test run built: no error and no
# warning (a tag accepted only in the package's override file, with its reason).
#   lintian.sh DOSSIER_DU_PAQUET
set -eu
deb=$(ls "$1"/tavo-outils_*.deb)
lintian --fail-on error,warning --info --tag-display-limit 0 "$deb"
echo "lintian accepte $deb"
