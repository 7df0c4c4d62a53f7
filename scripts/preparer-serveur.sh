#!/usr/bin/env bash
# Prepares the PostgreSQL server of an office whose workstations share one
# catalogue: two roles (the workstations', which read the catalogue and write
# quotes, and the manager's, which also changes products and prices) and the
# database on the machine's PostgreSQL cluster, the catalogue copied there (the
# demonstration catalogue or this machine's own) with "Outils
# --copier-catalogue", the server's schema (price history, schema version)
# and the rights, then the lines each workstation puts in its moteur.ini.
# Run again, it keeps the catalogue and brings roles, rights and schema up to
# date in one transaction (a server prepared by an earlier version included).
# Installs nothing beyond scripts/deps.sh.
set -euo pipefail

racine="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
  cat <<'FIN'
Prépare le serveur PostgreSQL partagé par les postes d'une agence.

Utilisation :
  sudo scripts/preparer-serveur.sh [--base NOM] [--role NOM] [--depuis-demo|--depuis-local] [options]

  --base NOM        base de données à créer (défaut : tavo)
  --role NOM        utilisateur PostgreSQL des postes (défaut : tavo) : lit le catalogue, écrit les devis
  --gerant NOM      utilisateur PostgreSQL du gérant (défaut : tavo_gerant) : change aussi les produits
                    et les prix, importe et remplace les tables
  --depuis-demo     copie le catalogue de démonstration (défaut)
  --depuis-local    copie le catalogue de ce poste (alias DataOutils de l'utilisateur qui lance sudo)
  --remplacer       remplace le catalogue déjà présent sur le serveur (sinon il est gardé et mis à jour)
  --reseau ADRESSE  ouvre le serveur aux postes de ce réseau (par exemple 192.168.1.0/24)
  --nom-serveur NOM nom du serveur tel que les postes le joignent (défaut : nom de la machine)
  --hote HOTE, --port PORT, --admin ROLE
                    grappe PostgreSQL visée (défaut : la grappe locale, port 5432, rôle postgres)
  --outils CHEMIN   programme Outils à employer (défaut : build/bin/Outils, sinon celui du paquet)

Le mot de passe du rôle des postes est lu dans la variable PGPASSWORD, celui du gérant dans
TAVO_GERANT_PASSWORD ; sinon ils sont demandés au clavier. Ils ne sont ni affichés ni écrits
dans moteur.ini.
FIN
}

base=tavo
role=tavo
gerant=tavo_gerant
source=demo
remplacer=()
reseau=""
nom_serveur=""
hote=""
port=5432
admin=postgres
outils=""
while [ $# -gt 0 ]; do
  case "$1" in
    --help|-h) usage; exit 0 ;;
    --base) base="${2:?--base attend un nom}"; shift ;;
    --role) role="${2:?--role attend un nom}"; shift ;;
    --gerant) gerant="${2:?--gerant attend un nom}"; shift ;;
    --depuis-demo) source=demo ;;
    --depuis-local) source=local ;;
    --remplacer) remplacer=(--remplacer) ;;
    --reseau) reseau="${2:?--reseau attend une adresse de réseau}"; shift ;;
    --nom-serveur) nom_serveur="${2:?--nom-serveur attend un nom}"; shift ;;
    --hote) hote="${2:?--hote attend un nom}"; shift ;;
    --port) port="${2:?--port attend un numéro}"; shift ;;
    --admin) admin="${2:?--admin attend un rôle}"; shift ;;
    --outils) outils="${2:?--outils attend un chemin}"; shift ;;
    *) echo "Argument inattendu : « $1 » (--help pour l'aide)." >&2; exit 2 ;;
  esac
  shift
done
for nom in "$base" "$role" "$gerant"; do
  if ! [[ "$nom" =~ ^[a-z_][a-z0-9_]{0,62}$ ]]; then
    echo "« $nom » n'est pas un nom admis (lettres minuscules sans accent, chiffres et _)." >&2
    exit 2
  fi
done
if [ "$role" = "$gerant" ]; then
  echo "Le rôle des postes et celui du gérant doivent être différents (« $role »)." >&2
  exit 2
fi
if ! [[ "$port" =~ ^[0-9]+$ ]]; then
  echo "Le port « $port » n'est pas un numéro." >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "Lancez ce script avec sudo : il agit sur la grappe PostgreSQL de la machine." >&2
  exit 2
fi
utilisateur="${SUDO_USER:-root}"

# The Debian packages of the suite (PostgreSQL among them), then the program.
"$racine/scripts/deps.sh"
if [ -z "$outils" ]; then
  if [ -x "$racine/build/bin/Outils" ]; then
    outils="$racine/build/bin/Outils"
  elif [ -x /usr/lib/tavo-outils/Outils ]; then
    outils=/usr/lib/tavo-outils/Outils
  else
    echo "Construction des programmes (build/)"
    if [ "$utilisateur" != root ]; then
      runuser -u "$utilisateur" -- "$racine/scripts/build.sh"
    else
      "$racine/scripts/build.sh"
    fi
    outils="$racine/build/bin/Outils"
  fi
fi

# The local cluster is started when it is not (Debian's own tools).
if [ -z "$hote" ] && command -v pg_lsclusters >/dev/null 2>&1; then
  grappe="$(pg_lsclusters --no-header | awk -v p="$port" '$3 == p { print $1 " " $2 " " $4; exit }')"
  if [ -z "$grappe" ]; then
    echo "Aucune grappe PostgreSQL n'écoute le port $port sur cette machine (pg_lsclusters)." >&2
    exit 3
  fi
  read -r version nom etat <<<"$grappe"
  if [ "$etat" != online ]; then
    echo "Démarrage de la grappe PostgreSQL $version/$nom"
    pg_ctlcluster "$version" "$nom" start
  fi
fi

# psql as the cluster's administrator, on the database named by PSQL_BASE
# (postgres by default).
psql_admin() {
  local cible=(-p "$port" -U "$admin" -d "${PSQL_BASE:-postgres}" -v ON_ERROR_STOP=1 -X -q)
  [ -n "$hote" ] && cible+=(-h "$hote")
  # The environment (never the command line) carries the passwords to psql.
  (cd / && TAVO_MDP="${mdp:-}" TAVO_MDP_GERANT="${mdp_gerant:-}" runuser -u postgres -- env -u PGPASSWORD \
    psql "${cible[@]}" "$@")
}

# A password from its variable, else asked twice on the terminal.
lire_mot_de_passe() {
  local qui="$1" variable="$2" valeur="${!2:-}" encore
  if [ -z "$valeur" ]; then
    if [ ! -t 0 ]; then
      echo "Donnez le mot de passe du rôle « $qui » dans la variable $variable (sudo env $variable=… $0 …)." >&2
      exit 2
    fi
    read -r -s -p "Mot de passe du rôle « $qui » : " valeur; echo >&2
    read -r -s -p "Le même, encore une fois : " encore; echo >&2
    if [ "$valeur" != "$encore" ]; then
      echo "Les deux mots de passe diffèrent." >&2
      exit 2
    fi
  fi
  if [ -z "$valeur" ]; then
    echo "Le mot de passe du rôle « $qui » ne peut pas être vide." >&2
    exit 2
  fi
  printf '%s' "$valeur"
}
mdp="$(lire_mot_de_passe "$role" PGPASSWORD)" || exit 2
mdp_gerant="$(lire_mot_de_passe "$gerant" TAVO_GERANT_PASSWORD)" || exit 2

# The two roles and the database, owned by the manager; the passwords go
# through the environment, never on a command line.
psql_admin -v role="$role" -v gerant="$gerant" -v base="$base" <<'SQL' || { echo "La grappe PostgreSQL a refusé la création des rôles ou de la base." >&2; exit 3; }
SELECT format('CREATE ROLE %I LOGIN', r) FROM unnest(ARRAY[:'role', :'gerant']) AS r
  WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = r) \gexec
\getenv mdp TAVO_MDP
\getenv mdpg TAVO_MDP_GERANT
-- The passwords must not reach the cluster's statement log (settings an
-- administrator who is not a superuser may not change).
SELECT unnest(ARRAY['SET log_statement = ''none''', 'SET log_min_error_statement = ''panic''']) WHERE (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) \gexec
SELECT format('ALTER ROLE %I LOGIN PASSWORD %L', :'role', :'mdp') \gexec
SELECT format('ALTER ROLE %I LOGIN PASSWORD %L', :'gerant', :'mdpg') \gexec
SELECT format('CREATE DATABASE %I OWNER %I ENCODING %L TEMPLATE template0', :'base', :'gerant', 'UTF8')
  WHERE NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = :'base') \gexec
-- A database made by an earlier preparation belonged to the workstations.
SELECT format('ALTER DATABASE %I OWNER TO %I', :'base', :'gerant') \gexec
SQL
echo "Rôles « $role » (postes) et « $gerant » (gérant), base « $base » prêts."

# The server's schema and rights, in one transaction: a server prepared when
# the workstations' role owned everything gives its tables to the manager;
# the price history and the schema version are installed as the manager (the
# script the programs also run); the workstations read every table, write
# the quote tables only (and their numbering) and change no table's
# structure; tables the manager makes later are readable by them at once.
mettre_a_jour() {
  { cat <<'SQL'
REASSIGN OWNED BY :"role" TO :"gerant";
SELECT format('ALTER DATABASE %I OWNER TO %I', :'base', :'gerant') \gexec
REVOKE CREATE ON SCHEMA public FROM PUBLIC;
SELECT format('REVOKE CREATE ON DATABASE %I FROM PUBLIC', :'base') \gexec
SET ROLE :"gerant";
-- Tables of the quotes the workstations may not create themselves, made here
-- for a server prepared by an earlier version (the outline of a floor span),
-- and marked as made so that no workstation tries again.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_class WHERE relkind = 'r' AND relnamespace = 'public'::regnamespace
                 AND upper(relname) = 'DCONTOUR') THEN
    CREATE TABLE "DContour" ("NumeroDevis" VARCHAR(10) NOT NULL, "NumeroLigne" INTEGER NOT NULL, "Contour" TEXT,
                             PRIMARY KEY ("NumeroDevis", "NumeroLigne"));
  END IF;
END $$;
INSERT INTO "TavoSchema" (Unite) SELECT '41_contours'
  WHERE NOT EXISTS (SELECT 1 FROM "TavoSchema" WHERE Unite = '41_contours');
SQL
    cat "$racine/common/catalogue/serveur/schema-serveur.sql"
    cat <<'SQL'
RESET ROLE;
GRANT USAGE ON SCHEMA public TO :"role";
REVOKE ALL ON ALL TABLES IN SCHEMA public FROM :"role";
REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM :"role";
GRANT SELECT ON ALL TABLES IN SCHEMA public TO :"role";
ALTER DEFAULT PRIVILEGES FOR ROLE :"gerant" IN SCHEMA public GRANT SELECT ON TABLES TO :"role";
SELECT format('GRANT INSERT, UPDATE, DELETE ON %I TO %I', c.relname, :'role')
  FROM pg_class c
  WHERE c.relkind = 'r' AND c.relnamespace = 'public'::regnamespace
    AND upper(c.relname) IN ('DEVIS', 'DPOUTREL', 'DPOUTRE', 'DPRELINT', 'TMPFORME', 'DCONTOUR') \gexec
-- The numbering of their rows (the quote tables found first: the sequence
-- is only asked of them).
WITH devis AS MATERIALIZED (
  SELECT format('%I', c.relname) AS nom FROM pg_class c
  WHERE c.relkind = 'r' AND c.relnamespace = 'public'::regnamespace
    AND upper(c.relname) IN ('DEVIS', 'DPOUTREL', 'DPOUTRE', 'DPRELINT', 'TMPFORME', 'DCONTOUR')
    AND EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attname = 'rowid'))
SELECT format('GRANT USAGE ON SEQUENCE %s TO %I', pg_get_serial_sequence(nom, 'rowid'), :'role')
  FROM devis WHERE pg_get_serial_sequence(nom, 'rowid') IS NOT NULL \gexec
SQL
  } | PSQL_BASE="$base" psql_admin -1 -v role="$role" -v gerant="$gerant" -v base="$base"
}

# The suite's catalogue already on the server: kept (unless --remplacer) and
# brought up to date first, so that the manager owns what it may replace.
present="$(PSQL_BASE="$base" psql_admin -At -c "SELECT to_regclass('\"TavoSchema\"') IS NOT NULL")"
if [ "$present" = t ]; then
  mettre_a_jour || { echo "La mise à jour du serveur a échoué : rien n'a été changé (voir le message ci-dessus)." >&2; exit 3; }
  echo "Schéma et droits de la base « $base » à jour."
fi

if [ -n "$reseau" ]; then
  fichier_hba="$(psql_admin -At -c 'SHOW hba_file')"
  ligne="host $base $role,$gerant $reseau scram-sha-256"
  grep -qxF "$ligne" "$fichier_hba" || echo "$ligne" >>"$fichier_hba"
  psql_admin -c "ALTER SYSTEM SET listen_addresses = '*'" -c 'SELECT pg_reload_conf()' >/dev/null
  if [ -n "${version:-}" ]; then
    pg_ctlcluster "$version" "$nom" restart
  else
    echo "Redémarrez la grappe PostgreSQL pour qu'elle écoute le réseau $reseau." >&2
  fi
fi

# The copy runs as the user who called sudo: their catalogue stays theirs.
travail="$(mktemp -d "${TMPDIR:-/tmp}/tavo-preparation.XXXXXX")"
trap 'rm -rf "$travail"' EXIT
if [ "$source" = demo ]; then
  printf '[ALIAS DataOutils]\nDEFAULT DRIVER=PARADOX\nPATH=%s\n' "$travail/DataOutils" >"$travail/moteur.ini"
else
  maison="$(getent passwd "$utilisateur" | cut -d: -f6)"
  moteur_local="${TAVO_CONFIG_DIR:-$maison/.config/tavo-outils}/moteur.ini"
  [ -f "$moteur_local" ] || moteur_local=/etc/xdg/tavo-outils/moteur.ini
  if [ ! -f "$moteur_local" ]; then
    echo "Ce poste n'a pas de catalogue local (aucun moteur.ini pour $utilisateur) : employez --depuis-demo." >&2
    exit 2
  fi
  awk 'BEGIN { IGNORECASE = 1 } /^\[/ { dedans = (tolower($0) ~ /^\[alias dataoutils\][[:space:]]*$/) } dedans' \
    "$moteur_local" >"$travail/moteur.ini"
  if [ ! -s "$travail/moteur.ini" ]; then
    echo "« $moteur_local » ne déclare pas l'alias DataOutils : employez --depuis-demo." >&2
    exit 2
  fi
fi
printf '\n[ALIAS Serveur]\nDEFAULT DRIVER=POSTGRESQL\nSERVER NAME=%s\nPORT=%s\nDATABASE NAME=%s\nUSER NAME=%s\n' \
  "${hote:-localhost}" "$port" "$base" "$gerant" >>"$travail/moteur.ini"
chmod 755 "$travail"
chmod 644 "$travail/moteur.ini"
chown -R "$utilisateur" "$travail"
if [ "$present" = t ] && [ ${#remplacer[@]} -eq 0 ]; then
  echo "Le catalogue déjà sur le serveur est gardé (--remplacer le remplace)."
else
  # The manager copies: the tables it makes are its own.
  code=0
  (cd "$travail" && PGPASSWORD="$mdp_gerant" runuser -u "$utilisateur" -- env TAVO_CONFIG_DIR="$travail" \
    TAVO_CONFIG_MACHINE_DIR="$travail/machine" QT_QPA_PLATFORM=offscreen \
    "$outils" --copier-catalogue DataOutils Serveur "${remplacer[@]}") || code=$?
  if [ "$code" -ne 0 ]; then
    echo "La copie du catalogue n'a pas abouti (code $code) : voir le message ci-dessus." >&2
    exit "$code"
  fi
  mettre_a_jour || { echo "La mise à jour du serveur a échoué (voir le message ci-dessus)." >&2; exit 3; }
fi

serveur="${nom_serveur:-$(hostname -f 2>/dev/null || hostname)}"
cat <<FIN

Le serveur est prêt. Sur chaque poste, la section de l'alias dans moteur.ini
(~/.config/tavo-outils/moteur.ini, ou /etc/xdg/tavo-outils/moteur.ini pour tous les utilisateurs du poste) :

[ALIAS DataOutils]
DEFAULT DRIVER=POSTGRESQL
SERVER NAME=$serveur
PORT=$port
DATABASE NAME=$base
USER NAME=$role

et le mot de passe dans ~/.pgpass de chaque utilisateur (chmod 600 ~/.pgpass) :
$serveur:$port:$base:$role:MOT_DE_PASSE

Le poste du gérant, qui change les produits et les prix et importe les tables, nomme
USER NAME=$gerant (et son mot de passe dans ~/.pgpass :
$serveur:$port:$base:$gerant:MOT_DE_PASSE_DU_GERANT).
FIN
