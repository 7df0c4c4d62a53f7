#!/usr/bin/env bash
# The tavo command of the build tree: each tool reached by its name in lower
# case (any case) with its arguments as given, its output and exit status its
# own; the one version of the build in every program; the tools listed; a
# tool unknown refused in French; the bash completion of tools and options.
#   commande.sh BIN VERSION COMPLETION SOURCES
set -uo pipefail
bin=$1 version=$2 completion=$3 sources=$4
tavo="$bin/tavo"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echecs=0
faute() {
    echo "ÉCHEC : $*"
    echecs=$((echecs + 1))
}
export QT_QPA_PLATFORM=offscreen

commandes=(jfl=jfl chiffrage=Chiffrage poutres=PoutreS sommier=Sommier dalle=Dalle portane=Portane predalle=Predalle
           outils=Outils reseaubde=ReseauBde importbde=ImportBde exportbde=ExportBde)

# --- version and tools ----------------------------------------------------------
[ "$("$tavo" --version)" = "tavo (Les outils T.A.V.O.) $version" ] || faute "tavo --version : $("$tavo" --version)"
"$tavo" --help >"$tmp/aide" 2>&1 || faute "tavo --help : code $?"
for c in "${commandes[@]}"; do
    commande=${c%%=*} programme=${c#*=}
    [ -x "$bin/$programme" ] || continue
    grep -q "^  $commande " "$tmp/aide" || faute "tavo --help ne cite pas $commande"
    sortie=$("$tavo" "$commande" --version 2>"$tmp/erreurs")
    code=$?
    [ $code -eq 0 ] && [ "$sortie" = "$programme (Les outils T.A.V.O.) $version" ] && [ ! -s "$tmp/erreurs" ] ||
        faute "tavo $commande --version : code $code, « $sortie » $(cat "$tmp/erreurs")"
done

# --- arguments passed through as given --------------------------------------------
calcul=(--calcul --portee 4.50 --g 150 --q 250 --largeur 50 --json)
"$bin/jfl" "${calcul[@]}" >"$tmp/direct" 2>&1
"$tavo" JFL "${calcul[@]}" >"$tmp/tavo" 2>&1 || faute "tavo JFL --calcul : code $?"
cmp -s "$tmp/direct" "$tmp/tavo" || faute "tavo JFL ne donne pas ce que donne jfl : $(diff "$tmp/direct" "$tmp/tavo")"
mkdir "$tmp/un dossier"
"$tavo" jfl --calcul --portee 4,5 --g 150 --q 250 --largeur 50 --pdf "$tmp/un dossier/plancher 1.pdf" >/dev/null 2>&1 ||
    faute "tavo jfl --pdf dans un dossier à espace : code $?"
[ -s "$tmp/un dossier/plancher 1.pdf" ] || faute "tavo jfl --pdf : pas de fichier « plancher 1.pdf »"
# the tool's refusal and its status come back unchanged
"$tavo" jfl --calcul --portee 0 --g 150 --q 250 --largeur 50 >/dev/null 2>"$tmp/erreurs"
code=$?
[ $code -eq 2 ] && grep -q -- "--portee" "$tmp/erreurs" || faute "tavo jfl --portee 0 : code $code, $(cat "$tmp/erreurs")"

# --- refused by tavo itself -----------------------------------------------------------
"$tavo" bidule --calcul >"$tmp/sortie" 2>"$tmp/erreurs"
code=$?
[ $code -eq 2 ] && [ ! -s "$tmp/sortie" ] && grep -q "« bidule » n'existe pas" "$tmp/erreurs" ||
    faute "tavo bidule : code $code, $(cat "$tmp/sortie" "$tmp/erreurs")"
"$tavo" >"$tmp/sortie" 2>&1
code=$?
[ $code -eq 2 ] && grep -q "^Outils :" "$tmp/sortie" || faute "tavo sans argument : code $code, $(cat "$tmp/sortie")"

# --- bash completion -------------------------------------------------------------------
# shellcheck disable=SC1090
source "$completion"
completer() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _tavo
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
while IFS='|' read -r ligne attendu; do
    read -r -a mots <<<"$ligne"
    [ "${ligne: -1}" = " " ] && mots+=("")
    obtenu=$(completer "${mots[@]}" 2>&1)
    [ "$obtenu" = "$attendu" ] || faute "complétion de « $ligne » : « $obtenu » au lieu de « $attendu »"
done <<'FIN'
tavo j|jfl 
tavo p|portane poutres predalle 
tavo --v|--version 
tavo jfl --port|--portee 
tavo Dalle --tab|--table 
tavo chiffrage --en|--enregistrer 
tavo reseaubde PA|PATH= 
tavo jfl --calcul |
tavo bidule --|
FIN

[ $echecs -eq 0 ] || exit 1
echo "tavo : outils, arguments, version $version et complétion vérifiés"
