#!/usr/bin/env bash
# scripts/preparer-serveur.sh against a throwaway PostgreSQL cluster of its own
# (test "outils_preparerserveur_test"): roles, database and demonstration
# catalogue created; a second run keeps the catalogue (replaced with
# --remplacer); the moteur.ini lines it prints let a workstation open the
# catalogue; the workstation's role reads, writes quotes and is refused every
# change of products and prices, with psql as with the suite's programs, while
# the manager's changes are recorded in the price history; a server of the
# previous schema (one role owning everything, no history) is brought up to
# date. Needs root (the script's rule) and a PostgreSQL server: skipped (77)
# otherwise.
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
  PGPASSWORD=essai-secret TAVO_GERANT_PASSWORD=gerant-secret "$racine/scripts/preparer-serveur.sh" \
    --base tavo_agence --role agence --gerant agence_gerant \
    --hote 127.0.0.1 --port "$TAVO_TEST_PG_PORT" --admin "$TAVO_TEST_PG_USER" --nom-serveur 127.0.0.1 \
    --outils "$build/bin/Outils" "$@" >"$travail/sortie" 2>"$travail/erreurs"
}
# psql as a role of the office (the test cluster trusts the loopback: the
# role is what the server's rights see).
psql_comme() {
  local role="$1" base="$2"
  shift 2
  psql -h 127.0.0.1 -p "$TAVO_TEST_PG_PORT" -U "$role" -d "$base" -X -q -v ON_ERROR_STOP=1 "$@"
}
# A workstation of its own whose alias DataOutils names BASE as ROLE.
poste_de() {
  local dossier="$1" role="$2" base="$3"
  mkdir -p "$dossier"
  printf '[ALIAS DataOutils]\nDEFAULT DRIVER=POSTGRESQL\nSERVER NAME=127.0.0.1\nPORT=%s\nDATABASE NAME=%s\nUSER NAME=%s\n' \
    "$TAVO_TEST_PG_PORT" "$base" "$role" >"$dossier/moteur.ini"
}
programme() {
  local dossier="$1"
  shift
  TAVO_CONFIG_DIR="$dossier" TAVO_CONFIG_MACHINE_DIR="$dossier/machine" QT_QPA_PLATFORM=offscreen "$@"
}

preparer --depuis-demo || echouer "première préparation, code $? : $(cat "$travail/erreurs")"
grep -q 'secret' "$travail/sortie" "$travail/erreurs" && echouer "un mot de passe est affiché"
grep -q 'USER NAME=agence_gerant' "$travail/sortie" || echouer "le poste du gérant n'est pas expliqué"
for l in 'DEFAULT DRIVER=POSTGRESQL' 'SERVER NAME=127.0.0.1' "PORT=$TAVO_TEST_PG_PORT" 'DATABASE NAME=tavo_agence' \
  'USER NAME=agence'; do
  grep -qxF "$l" "$travail/sortie" || echouer "ligne « $l » absente : $(cat "$travail/sortie")"
done
grep -q '« PPOUTREL » : .* (table créée)' "$travail/sortie" || echouer "PPOUTREL non copiée : $(cat "$travail/sortie")"

# A second run keeps the catalogue (a price changed meanwhile stays) and
# changes nothing else; --remplacer brings the demonstration rows back.
psql_comme agence_gerant tavo_agence -c "UPDATE \"PTAXES\" SET \"Taux\" = 21 WHERE \"Taxes\" = 'TVA'" \
  || echouer "le gérant ne change pas un taux"
preparer || echouer "seconde préparation, code $? : $(cat "$travail/erreurs")"
grep -q 'est gardé' "$travail/sortie" || echouer "catalogue gardé non dit : $(cat "$travail/sortie")"
[ "$(psql_comme agence tavo_agence -Atc "SELECT \"Taux\" FROM \"PTAXES\" WHERE \"Taxes\" = 'TVA'")" = 21 ] \
  || echouer "la seconde préparation a remplacé le catalogue"
[ "$(psql_comme agence tavo_agence -Atc 'SELECT count(*) FROM "TavoVersion"')" = 1 ] || echouer "version en double"
preparer --remplacer || echouer "seconde préparation avec --remplacer, code $? : $(cat "$travail/erreurs")"
[ "$(psql_comme agence tavo_agence -Atc "SELECT \"Taux\" FROM \"PTAXES\" WHERE \"Taxes\" = 'TVA'")" = 20 ] \
  || echouer "--remplacer n'a pas remplacé le catalogue"

# The workstation's rights, with psql: it reads everything and writes quotes;
# products, prices, the history and the tables' structure are refused.
psql_comme agence tavo_agence -Atc 'SELECT count(*) FROM "PPOUTREL"' >/dev/null || echouer "le poste ne lit pas"
psql_comme agence tavo_agence -c "INSERT INTO \"Devis\" (\"NumeroDevis\") VALUES ('ESSAI1')" \
  -c "DELETE FROM \"Devis\" WHERE \"NumeroDevis\" = 'ESSAI1'" || echouer "le poste n'écrit pas un devis"
for refus in "UPDATE \"PPOUTREL\" SET \"Prix\" = 1" "DELETE FROM \"PTRANSP\"" "INSERT INTO \"PTAXES\" VALUES ('X', 1)" \
  "DELETE FROM \"HistoriquePrix\"" "UPDATE \"TavoVersion\" SET \"Version\" = 1" "CREATE TABLE \"Autre\" (a INTEGER)" \
  "DROP TABLE \"Devis\"" "ALTER TABLE \"PPOUTREL\" ADD COLUMN b INTEGER"; do
  if psql_comme agence tavo_agence -c "$refus" 2>"$travail/psql"; then
    echouer "le poste a pu faire : $refus"
  elif ! grep -q 'permission denied\|must be owner' "$travail/psql"; then
    echouer "« $refus » refusé pour une autre raison : $(cat "$travail/psql")"
  fi
done

# The manager's price change (with psql) is in the history, its role named;
# the workstation reads it through Outils.
psql_comme agence_gerant tavo_agence -c "UPDATE \"PPOUTREL\" SET \"Prix\" = 6.35 WHERE \"Type\" = '114'" \
  || echouer "le gérant ne change pas un prix"
poste="$travail/poste-agence"
poste_de "$poste" agence tavo_agence
programme "$poste" "$build/bin/Outils" --historique --produit 114 >"$travail/historique" 2>&1 \
  || echouer "historique, code $? : $(cat "$travail/historique")"
grep -q '^[0-9-]\{10\} [0-9:]\{8\}  *PPOUTREL  *114  *Prix  *6[.,]2  *6[.,]35  *agence_gerant$' "$travail/historique" \
  || echouer "changement de prix absent de l'historique : $(cat "$travail/historique")"

# The same with the suite's programs: a quote is stored; an import of prices
# is refused in French, naming the right and the table; the manager imports.
programme "$poste" "$build/bin/Chiffrage" --calcul "$racine/chiffrage/exemples/devis.json" --enregistrer \
  >"$travail/chiffrage" 2>&1 || echouer "le poste n'enregistre pas un devis, code $? : $(cat "$travail/chiffrage")"
printf '113;5,90;10;12;1;5;1;Poutrelle\n' >"$travail/ppoutrel.txt"
programme "$poste" "$build/bin/Outils" --importer "$travail/ppoutrel.txt" PPOUTREL >"$travail/import" 2>&1
code=$?
[ "$code" -eq 3 ] || echouer "importation du poste : code $code"
grep -q "n'a pas le droit de modifier la table « PPOUTREL »" "$travail/import" \
  || echouer "refus de l'importation mal dit : $(cat "$travail/import")"
gerant="$travail/poste-gerant"
poste_de "$gerant" agence_gerant tavo_agence
programme "$gerant" "$build/bin/Outils" --importer "$travail/ppoutrel.txt" PPOUTREL >"$travail/import" 2>&1 \
  || echouer "importation du gérant, code $? : $(cat "$travail/import")"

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

# A server of the previous schema: one role owned everything, no history,
# no version. A workstation of this suite reads it but writes nothing and
# says what to do; the preparation then splits the roles and upgrades it.
psql_comme "$TAVO_TEST_PG_USER" postgres -c "CREATE ROLE ancien LOGIN" -c "CREATE DATABASE tavo_ancien OWNER ancien" \
  || echouer "serveur ancien non créé"
ancien="$travail/poste-ancien"
poste_de "$ancien" ancien tavo_ancien
# The demonstration catalogue, made in the workstation's default folder.
printf '[ALIAS Demo]\nDEFAULT DRIVER=PARADOX\nPATH=%s\n' "$ancien/DataOutils" >>"$ancien/moteur.ini"
programme "$ancien" "$build/bin/Outils" --copier-catalogue Demo DataOutils >"$travail/copie" 2>&1 \
  || echouer "copie vers le serveur ancien : $(cat "$travail/copie")"
psql_comme ancien tavo_ancien -c 'DROP TABLE "HistoriquePrix", "TavoVersion"' \
  -c 'DROP FUNCTION tavo_historique_prix() CASCADE' 2>/dev/null || echouer "serveur ancien non imité"
programme "$ancien" "$build/bin/Chiffrage" --calcul "$racine/chiffrage/exemples/devis.json" --enregistrer \
  >"$travail/chiffrage" 2>&1
code=$?
[ "$code" -eq 3 ] || echouer "écriture sur un serveur ancien : code $code"
grep -q "version 1 de son schéma.*version 2" "$travail/chiffrage" && grep -q "preparer-serveur.sh" "$travail/chiffrage" \
  || echouer "refus de version mal dit : $(cat "$travail/chiffrage")"
programme "$ancien" "$build/bin/Outils" --historique >"$travail/lecture" 2>&1
code=$?
[ "$code" -eq 3 ] && grep -q "pas encore d'historique des prix (schéma version 1).*preparer-serveur.sh" "$travail/lecture" \
  || echouer "historique d'un serveur ancien, code $code : $(cat "$travail/lecture")"
programme "$ancien" "$build/bin/Chiffrage" --calcul "$racine/chiffrage/exemples/devis.json" --json >"$travail/lecture" 2>&1 \
  || echouer "un poste ne lit plus un serveur ancien : $(tail -c 600 "$travail/lecture")"
PGPASSWORD=essai-secret TAVO_GERANT_PASSWORD=gerant-secret "$racine/scripts/preparer-serveur.sh" \
  --base tavo_ancien --role ancien --gerant ancien_gerant --hote 127.0.0.1 --port "$TAVO_TEST_PG_PORT" \
  --admin "$TAVO_TEST_PG_USER" --outils "$build/bin/Outils" >"$travail/sortie" 2>"$travail/erreurs" \
  || echouer "mise à jour du serveur ancien, code $? : $(cat "$travail/erreurs")"
[ "$(psql_comme ancien tavo_ancien -Atc 'SELECT "Version" FROM "TavoVersion"')" = 2 ] || echouer "version non mise à jour"
[ "$(psql_comme ancien tavo_ancien -Atc "SELECT tableowner FROM pg_tables WHERE tablename = 'PPOUTREL'")" = ancien_gerant ] \
  || echouer "les tables ne sont pas au gérant"
psql_comme ancien tavo_ancien -c "UPDATE \"PPOUTREL\" SET \"Prix\" = 1" 2>/dev/null && echouer "l'ancien rôle change encore les prix"
programme "$ancien" "$build/bin/Chiffrage" --calcul "$racine/chiffrage/exemples/devis.json" --enregistrer \
  >"$travail/chiffrage" 2>&1 || echouer "le poste n'écrit pas sur le serveur mis à jour : $(cat "$travail/chiffrage")"

echo "Préparation du serveur : $echecs échec(s)."
[ "$echecs" -eq 0 ]
