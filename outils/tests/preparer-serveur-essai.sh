#!/usr/bin/env bash
# scripts/preparer-serveur.sh against a throwaway PostgreSQL cluster of its own
# (test "outils_preparerserveur_test"): role, database and demonstration catalogue
# created, a second run refused unless --remplacer, and the moteur.ini lines it
# prints let a workstation open the catalogue. Needs root (the script's
# rule) and a PostgreSQL server: skipped (77) otherwise.
#   preparer-serveur-essai.sh BUILD_DIR
set -uo pipefail
racine="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?dossier de construction}" && pwd)"
if [ "$(id -u)" -ne 0 ]; then
  echo "Essai sauté : le script de préparation se lance en root."
  exit 77
fi
source "$racine/scripts/serveur-essai.sh"
dossier="$(mktemp -d "${TMPDIR:-/tmp}/tavo-preparation-essai.XXXXXX")"
trap 'arreter_serveur_essai; rm -rf "$travail"' EXIT
travail="$(mktemp -d "${TMPDIR:-/tmp}/tavo-preparation-postes.XXXXXX")"
if ! demarrer_serveur_essai "$dossier" >/dev/null; then
  echo "Essai sauté : aucun serveur PostgreSQL d'essai ne démarre ici."
  exit 77
fi
echecs=0
echouer() { echo "ÉCHEC : $*" >&2; echecs=$((echecs + 1)); }
preparer() {
  PGPASSWORD=essai-secret "$racine/scripts/preparer-serveur.sh" --base tavo_agence --role agence \
    --hote 127.0.0.1 --port "$TAVO_TEST_PG_PORT" --admin "$TAVO_TEST_PG_USER" --nom-serveur 127.0.0.1 \
    --outils "$build/bin/Outils" "$@" >"$travail/sortie" 2>"$travail/erreurs"
}

preparer --depuis-demo || echouer "première préparation, code $? : $(cat "$travail/erreurs")"
grep -q 'secret' "$travail/sortie" "$travail/erreurs" && echouer "le mot de passe est affiché"
for l in 'DEFAULT DRIVER=POSTGRESQL' 'SERVER NAME=127.0.0.1' "PORT=$TAVO_TEST_PG_PORT" 'DATABASE NAME=tavo_agence' \
  'USER NAME=agence'; do
  grep -qxF "$l" "$travail/sortie" || echouer "ligne « $l » absente : $(cat "$travail/sortie")"
done
grep -q '« PPOUTREL » : .* (table créée)' "$travail/sortie" || echouer "PPOUTREL non copiée : $(cat "$travail/sortie")"

# A second run meets the rows of the first.
preparer
code=$?
[ "$code" -eq 2 ] || echouer "seconde préparation sans --remplacer : code $code"
grep -q 'contiennent déjà des lignes' "$travail/erreurs" || echouer "refus non expliqué : $(cat "$travail/erreurs")"
preparer --remplacer || echouer "seconde préparation avec --remplacer, code $? : $(cat "$travail/erreurs")"

# A workstation with the printed lines opens the catalogue (here: copies it
# into a folder of its own).
poste="$travail/poste"
mkdir -p "$poste/copie"
sed -n '/^\[ALIAS DataOutils\]$/,/^$/p' "$travail/sortie" >"$poste/moteur.ini"
printf '[ALIAS Copie]\nDEFAULT DRIVER=PARADOX\nPATH=%s\n' "$poste/copie" >>"$poste/moteur.ini"
TAVO_CONFIG_DIR="$poste" TAVO_CONFIG_MACHINE_DIR="$poste/machine" QT_QPA_PLATFORM=offscreen \
  "$build/bin/Outils" --copier-catalogue DataOutils Copie >"$travail/poste.log" 2>&1 \
  || echouer "le poste n'ouvre pas le catalogue du serveur : $(cat "$travail/poste.log")"

# That copy, changed, is this machine's own catalogue for --depuis-local.
local="$travail/local"
mkdir -p "$local"
printf '[ALIAS DataOutils]\nDEFAULT DRIVER=PARADOX\nPATH=%s\n' "$poste/copie" >"$local/moteur.ini"
sqlite3 "$poste/copie/catalogue.sqlite" "UPDATE PTAXES SET Taux = 42.5 WHERE Taxes = 'TVA'" \
  || echouer "catalogue local non modifié"
TAVO_CONFIG_DIR="$local" preparer --depuis-local --remplacer \
  || echouer "préparation depuis le catalogue local, code $? : $(cat "$travail/erreurs")"
taux="$(runuser -u postgres -- psql -h 127.0.0.1 -p "$TAVO_TEST_PG_PORT" -U "$TAVO_TEST_PG_USER" -d tavo_agence -Atc \
  "SELECT \"Taux\" FROM \"PTAXES\" WHERE \"Taxes\" = 'TVA'")"
[ "$taux" = 42.5 ] || echouer "le serveur n'a pas le catalogue local (TVA : $taux)"

echo "Préparation du serveur : $echecs échec(s)."
[ "$echecs" -eq 0 ]
