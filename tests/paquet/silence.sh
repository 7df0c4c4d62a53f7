#!/usr/bin/env bash
# A command line that succeeds writes nothing on standard error, with or
# without a desktop session: each calculation tool's example run without
# XDG_RUNTIME_DIR, DISPLAY nor a display platform, in French and in C, and
# once with a runtime folder that is not the user's (a terminal opened with su).
#   silence.sh BIN VERSION COMPLETION SOURCES
set -uo pipefail
bin=$1 sources=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echecs=0

essayer() { # LOCALE RUNTIME OUTIL ARGUMENTS...
    local locale=$1 runtime=$2
    shift 2
    local environnement=(env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
                         "LANG=$locale" "LC_ALL=$locale")
    [ -n "$runtime" ] && environnement+=("XDG_RUNTIME_DIR=$runtime")
    "${environnement[@]}" "$bin/tavo" "$@" >"$tmp/sortie" 2>"$tmp/erreurs"
    local code=$?
    if [ $code -ne 0 ] || [ -s "$tmp/erreurs" ]; then
        echo "ÉCHEC ($locale${runtime:+, XDG_RUNTIME_DIR=$runtime}) : tavo $* : code $code, sortie d'erreur :"
        cat "$tmp/erreurs"
        echecs=$((echecs + 1))
    fi
}

for locale in fr_FR.UTF-8 C; do
    essayer $locale "" jfl --calcul --portee 4.50 --g 150 --q 250 --largeur 50 --json --pdf "$tmp/jfl.pdf"
    essayer $locale "" poutres --calcul --portee 4.00 --poutre 20x20 --plancher-associe 0 \
        --plancher1 4,227,100,150 --plancher2 3.5,227,100,150 --json
    essayer $locale "" sommier --calcul --portee 5.5 --plancher 0 --epaisseur 20 --gauche 5,260,100,250 \
        --droite 4,260,100,250 --json --pdf "$tmp/sommier.pdf"
    essayer $locale "" dalle --calcul --portee 7.20 --g 150 --q 250 --psi1 0.75 --psi2 0.65 --table sans \
        --ouvrage fragile --json
    essayer $locale "" portane --calcul --portee 7 --g 150 --q 250 --psi1 0.75 --psi2 0.65 --table avec \
        --ouvrage fragile --json
    essayer $locale "" predalle --calcul --portee 6.20 --g 150 --q 250 --continuite 1 --json
    essayer $locale "" chiffrage --calcul "$sources/chiffrage/exemples/devis.json" --json --pdf "$tmp/devis.pdf"
done
# a runtime folder that is not the user's, or no folder at all: the printed
# page is where Qt looks for it
essayer fr_FR.UTF-8 /tmp dalle --calcul --portee 7.20 --g 150 --q 250 --psi1 0.75 --psi2 0.65 --table sans \
    --ouvrage fragile --json --pdf "$tmp/dalle.pdf"
essayer fr_FR.UTF-8 /etc/passwd jfl --calcul --portee 4.50 --g 150 --q 250 --largeur 50 --json --pdf "$tmp/jfl.pdf"

[ $echecs -eq 0 ] || exit 1
echo "Aucun message sur la sortie d'erreur"
