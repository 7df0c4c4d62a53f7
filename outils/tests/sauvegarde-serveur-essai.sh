#!/usr/bin/env bash
# The backup of an office's server as the README shows it (test
# "outils_sauvegarde_test"), on a throwaway PostgreSQL cluster of its own: a
# quote stored on the server, the roles and the database dumped, the dump
# restored into a fresh database, and the quote priced from the restored base
# (through an alias naming it) gives the same figures; the restored base still
# records its price changes. Skipped (77) without a PostgreSQL server.
#   sauvegarde-serveur-essai.sh BUILD_DIR
set -uo pipefail
racine="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?dossier de construction}" && pwd)"
source "$racine/scripts/serveur-essai.sh"
dossier="$(mktemp -d "${TMPDIR:-/tmp}/tavo-sauvegarde-essai.XXXXXX")"
travail="$(mktemp -d "${TMPDIR:-/tmp}/tavo-sauvegarde.XXXXXX")"
trap 'arreter_serveur_essai; rm -rf "$travail"' EXIT
if ! demarrer_serveur_essai "$dossier" >/dev/null; then
  echo "Essai sauté : aucun serveur PostgreSQL d'essai ne démarre ici."
  exit 77
fi
echecs=0
echouer() { echo "ÉCHEC : $*" >&2; echecs=$((echecs + 1)); }
cible=(-h 127.0.0.1 -p "$TAVO_TEST_PG_PORT" -U "$TAVO_TEST_PG_USER")
sql() { "$SERVEUR_ESSAI_BIN/psql" "${cible[@]}" -X -q -v ON_ERROR_STOP=1 "$@"; }
# A workstation whose alias DataOutils names BASE.
poste() {
  mkdir -p "$travail/$1"
  printf '[ALIAS DataOutils]\nDEFAULT DRIVER=POSTGRESQL\nSERVER NAME=127.0.0.1\nPORT=%s\nDATABASE NAME=%s\nUSER NAME=%s\n' \
    "$TAVO_TEST_PG_PORT" "$1" "$TAVO_TEST_PG_USER" >"$travail/$1/moteur.ini"
}
chiffrage() {
  local base="$1"
  shift
  TAVO_CONFIG_DIR="$travail/$base" TAVO_CONFIG_MACHINE_DIR="$travail/$base/machine" QT_QPA_PLATFORM=offscreen \
    "$build/bin/Chiffrage" "$@"
}

# The office's server: its catalogue, a role of its own, a stored quote.
sql -d postgres -c 'CREATE DATABASE tavo' -c 'CREATE ROLE tavo_sauvegarde LOGIN' || echouer "base non créée"
poste tavo
chiffrage tavo --calcul "$racine/chiffrage/exemples/devis.json" --enregistrer >"$travail/enregistrement" 2>&1 \
  || echouer "devis non enregistré : $(cat "$travail/enregistrement")"
sql -d tavo -c 'GRANT SELECT ON "PPOUTREL" TO tavo_sauvegarde' || echouer "droit non donné"
numero="$(sql -d tavo -Atc 'SELECT "NumeroDevis" FROM "Devis"')"
[ -n "$numero" ] || echouer "aucun devis sur le serveur"
chiffrage tavo --devis "$numero" --json >"$travail/avant.json" 2>&1 || echouer "devis illisible : $(cat "$travail/avant.json")"

# The backup, as the README shows it.
"$SERVEUR_ESSAI_BIN/pg_dumpall" "${cible[@]}" --roles-only -f "$travail/roles.sql" || echouer "rôles non sauvegardés"
"$SERVEUR_ESSAI_BIN/pg_dump" "${cible[@]}" -Fc -d tavo -f "$travail/tavo.dump" || echouer "base non sauvegardée"
grep -q 'CREATE ROLE tavo_sauvegarde' "$travail/roles.sql" || echouer "le rôle manque à la sauvegarde"

# Restored into a fresh database (the roles first: they exist here already,
# as on a server that kept them, so their creation is refused harmlessly).
sql -d postgres -v ON_ERROR_STOP=0 -f "$travail/roles.sql" >/dev/null 2>&1
sql -d postgres -c 'CREATE DATABASE tavo_restauree' || echouer "base de restauration non créée"
"$SERVEUR_ESSAI_BIN/pg_restore" "${cible[@]}" -d tavo_restauree "$travail/tavo.dump" || echouer "restauration en échec"
poste tavo_restauree
chiffrage tavo_restauree --devis "$numero" --json >"$travail/apres.json" 2>&1 \
  || echouer "devis illisible dans la base restaurée : $(cat "$travail/apres.json")"
cmp -s "$travail/avant.json" "$travail/apres.json" \
  || echouer "le devis restauré diffère : $(diff "$travail/avant.json" "$travail/apres.json" | head -20)"
grep -q '"TotalTTC"' "$travail/apres.json" || echouer "le devis restauré n'a pas ses totaux : $(head -c 300 "$travail/apres.json")"
[ "$(sql -d tavo_restauree -Atc "SELECT has_table_privilege('tavo_sauvegarde', '\"PPOUTREL\"', 'SELECT')")" = t ] \
  || echouer "les droits ne sont pas restaurés"

# The restored base keeps recording its price changes.
sql -d tavo_restauree -c "UPDATE \"PPOUTREL\" SET \"Prix\" = 9.99 WHERE \"Type\" = '113'" || echouer "prix non changé"
[ "$(sql -d tavo_restauree -Atc "SELECT count(*) FROM \"HistoriquePrix\" WHERE \"NouvelleValeur\" = 9.99")" = 1 ] \
  || echouer "la base restaurée n'enregistre plus l'historique des prix"

echo "Sauvegarde du serveur : $echecs échec(s)."
[ "$echecs" -eq 0 ]
