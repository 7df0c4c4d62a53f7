#!/usr/bin/env bash
# Prepares the PostgreSQL server of an office whose workstations share one
# catalogue: the role and the database on the machine's PostgreSQL cluster,
# the catalogue copied there (the demonstration catalogue or this machine's
# own) with "Outils --copier-catalogue", then the lines each workstation puts
# in its moteur.ini. Installs nothing beyond scripts/deps.sh.
set -euo pipefail

racine="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
  cat <<'FIN'
Prépare le serveur PostgreSQL partagé par les postes d'une agence.

Utilisation :
  sudo scripts/preparer-serveur.sh [--base NOM] [--role NOM] [--depuis-demo|--depuis-local] [options]

  --base NOM        base de données à créer (défaut : tavo)
  --role NOM        utilisateur PostgreSQL des postes (défaut : tavo)
  --depuis-demo     copie le catalogue de démonstration (défaut)
  --depuis-local    copie le catalogue de ce poste (alias DataOutils de l'utilisateur qui lance sudo)
  --remplacer       remplace les tables de la base qui contiennent déjà des lignes
  --reseau ADRESSE  ouvre le serveur aux postes de ce réseau (par exemple 192.168.1.0/24)
  --nom-serveur NOM nom du serveur tel que les postes le joignent (défaut : nom de la machine)
  --hote HOTE, --port PORT, --admin ROLE
                    grappe PostgreSQL visée (défaut : la grappe locale, port 5432, rôle postgres)
  --outils CHEMIN   programme Outils à employer (défaut : build/bin/Outils, sinon celui du paquet)

Le mot de passe du rôle est lu dans la variable PGPASSWORD, sinon demandé au clavier ;
il n'est ni affiché ni écrit dans moteur.ini.
FIN
}

base=tavo
role=tavo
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
for nom in "$base" "$role"; do
  if ! [[ "$nom" =~ ^[a-z_][a-z0-9_]{0,62}$ ]]; then
    echo "« $nom » n'est pas un nom admis (lettres minuscules sans accent, chiffres et _)." >&2
    exit 2
  fi
done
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

psql_admin() {
  local cible=(-p "$port" -U "$admin" -d postgres -v ON_ERROR_STOP=1 -X -q)
  [ -n "$hote" ] && cible+=(-h "$hote")
  # The environment (never the command line) carries the password to psql.
  (cd / && TAVO_MDP="${mdp:-}" runuser -u postgres -- env -u PGPASSWORD psql "${cible[@]}" "$@")
}

if [ -n "${PGPASSWORD:-}" ]; then
  mdp="$PGPASSWORD"
elif [ -t 0 ]; then
  read -r -s -p "Mot de passe du rôle « $role » : " mdp; echo
  read -r -s -p "Le même, encore une fois : " mdp2; echo
  if [ "$mdp" != "$mdp2" ]; then
    echo "Les deux mots de passe diffèrent." >&2
    exit 2
  fi
else
  echo "Donnez le mot de passe du rôle « $role » dans la variable PGPASSWORD (sudo env PGPASSWORD=… $0 …)." >&2
  exit 2
fi
if [ -z "$mdp" ]; then
  echo "Le mot de passe du rôle « $role » ne peut pas être vide." >&2
  exit 2
fi

# The role and its database; the password goes through the environment, never
# on a command line.
psql_admin -v role="$role" -v base="$base" <<'SQL' || { echo "La grappe PostgreSQL a refusé la création du rôle ou de la base." >&2; exit 3; }
SELECT format('CREATE ROLE %I LOGIN', :'role') WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'role') \gexec
\getenv mdp TAVO_MDP
-- The password must not reach the cluster's statement log (settings an
-- administrator who is not a superuser may not change).
SELECT unnest(ARRAY['SET log_statement = ''none''', 'SET log_min_error_statement = ''panic''']) WHERE (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) \gexec
SELECT format('ALTER ROLE %I LOGIN PASSWORD %L', :'role', :'mdp') \gexec
SELECT format('CREATE DATABASE %I OWNER %I ENCODING %L TEMPLATE template0', :'base', :'role', 'UTF8')
  WHERE NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = :'base') \gexec
SQL
echo "Rôle « $role » et base « $base » prêts."

if [ -n "$reseau" ]; then
  fichier_hba="$(psql_admin -At -c 'SHOW hba_file')"
  ligne="host $base $role $reseau scram-sha-256"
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
  "${hote:-localhost}" "$port" "$base" "$role" >>"$travail/moteur.ini"
chmod 755 "$travail"
chmod 644 "$travail/moteur.ini"
chown -R "$utilisateur" "$travail"
code=0
(cd "$travail" && PGPASSWORD="$mdp" runuser -u "$utilisateur" -- env TAVO_CONFIG_DIR="$travail" \
  TAVO_CONFIG_MACHINE_DIR="$travail/machine" QT_QPA_PLATFORM=offscreen \
  "$outils" --copier-catalogue DataOutils Serveur "${remplacer[@]}") || code=$?
if [ "$code" -ne 0 ]; then
  echo "La copie du catalogue n'a pas abouti (code $code) : voir le message ci-dessus." >&2
  exit "$code"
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
FIN
