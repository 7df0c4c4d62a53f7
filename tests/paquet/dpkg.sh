#!/bin/sh
# The package the test run built, installed for the whole machine with dpkg,
# used by a user, removed, then purged: removing keeps the users' catalogues
# and quotes and the machine-wide configuration; purging takes the
# machine-wide configuration only. Root only, and never over a machine that
# has the suite or its configuration already (exit 77: skipped). The package is
# purged at the end whatever happens.
#   dpkg.sh DOSSIER_DU_PAQUET SOURCES
set -u
deb=$(ls "$1"/tavo-outils_*.deb)
sources=$2
if [ "$(id -u)" -ne 0 ]; then
    echo "Ignoré : installer le paquet avec dpkg demande d'être root."
    exit 77
fi
if dpkg-query -W -f '${Status}\n' tavo-outils 2>/dev/null | grep -qv '^unknown\|not-installed'; then
    echo "Ignoré : tavo-outils est déjà installé sur cette machine."
    exit 77
fi
if [ -e /etc/xdg/tavo-outils ]; then
    echo "Ignoré : la machine a déjà une configuration /etc/xdg/tavo-outils."
    exit 77
fi

maison=$(mktemp -d)
trap 'dpkg -P tavo-outils >/dev/null 2>&1; rm -rf "$maison"' EXIT
echecs=0
faute() {
    echo "ÉCHEC : $*"
    echecs=$((echecs + 1))
}
# a user's session: only the home folder and the language
utilisateur() {
    env -i PATH=/usr/bin:/bin HOME="$maison" LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 "$@"
}

dpkg -i "$deb" >"$maison/dpkg.log" 2>&1 || {
    cat "$maison/dpkg.log"
    echo "ÉCHEC : dpkg -i $deb"
    exit 1
}
dpkg -L tavo-outils >"$maison/fichiers"

# the user prices and stores a quote, with the command on the PATH
utilisateur tavo chiffrage --calcul "$sources/chiffrage/exemples/devis.json" --enregistrer --json \
    >"$maison/devis.json" 2>"$maison/erreurs" || faute "tavo chiffrage --enregistrer : code $?"
[ -s "$maison/erreurs" ] && faute "tavo chiffrage écrit sur la sortie d'erreur : $(cat "$maison/erreurs")"
grep -q '"NumeroDevis": "\?[0-9]' "$maison/devis.json" || faute "le devis n'est pas enregistré : $(cat "$maison/devis.json")"
catalogue="$maison/.local/share/tavo-outils/DataOutils/catalogue.sqlite"
moteur="$maison/.config/tavo-outils/moteur.ini"
[ -f "$catalogue" ] && [ -f "$moteur" ] || faute "pas de catalogue ni de moteur.ini dans le dossier de l'utilisateur"
empreinte=$(cat "$catalogue" "$moteur" | sha256sum)
# an office names its catalogue for every user of the machine
printf '[ALIAS DataOutils]\nDEFAULT DRIVER=POSTGRESQL\n' >/etc/xdg/tavo-outils/moteur.ini

dpkg -r tavo-outils >>"$maison/dpkg.log" 2>&1 || faute "dpkg -r : code $?"
while read -r f; do
    [ -d "$f" ] && continue
    [ -e "$f" ] || [ -L "$f" ] && faute "dpkg -r laisse $f"
done <"$maison/fichiers"
[ -f /etc/xdg/tavo-outils/moteur.ini ] || faute "dpkg -r a retiré la configuration du poste"
[ "$(cat "$catalogue" "$moteur" | sha256sum)" = "$empreinte" ] || faute "dpkg -r a touché le catalogue de l'utilisateur"

dpkg -P tavo-outils >>"$maison/dpkg.log" 2>&1 || faute "dpkg -P : code $?"
[ -e /etc/xdg/tavo-outils ] && faute "dpkg -P laisse /etc/xdg/tavo-outils"
[ "$(cat "$catalogue" "$moteur" | sha256sum)" = "$empreinte" ] || faute "dpkg -P a touché le catalogue de l'utilisateur"
# purged, dpkg knows the package no more (or as not installed, nothing kept)
dpkg-query -W -f '${Status}\n' tavo-outils 2>/dev/null | grep -qv 'not-installed' &&
    faute "tavo-outils reste connu de dpkg : $(dpkg-query -W -f '${Status}' tavo-outils 2>&1)"

if [ "$echecs" -ne 0 ]; then
    cat "$maison/dpkg.log"
    exit 1
fi
echo "Installé, employé, retiré et purgé : $deb"
