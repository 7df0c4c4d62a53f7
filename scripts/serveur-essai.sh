# A throwaway PostgreSQL server for one run of the tests (sourced by test.sh).
#
#   source scripts/serveur-essai.sh
#   demarrer_serveur_essai FOLDER   # exports TAVO_TEST_PG_PORT, TAVO_TEST_PG_USER
#   arreter_serveur_essai           # also from a trap: safe to call twice; removes FOLDER
#
# The server listens on the loopback only, on a free port, with its data in
# FOLDER (emptied first); the test role is trusted on the loopback (nothing else can
# reach it). The server refuses to run as root: under root it runs as the
# system's postgres user.

SERVEUR_ESSAI_DOSSIER=""
SERVEUR_ESSAI_BIN=""

_serveur_essai_cmd() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

_serveur_essai_bin() {
  local d
  if command -v pg_config >/dev/null 2>&1 && [ -x "$(pg_config --bindir)/initdb" ]; then
    pg_config --bindir
    return
  fi
  for d in /usr/lib/postgresql/*/bin; do
    if [ -x "$d/initdb" ]; then
      echo "$d"
    fi
  done | sort -V | tail -n 1
}

demarrer_serveur_essai() {
  local dossier="$1"
  SERVEUR_ESSAI_BIN="$(_serveur_essai_bin)"
  if [ -z "$SERVEUR_ESSAI_BIN" ]; then
    echo "Serveur PostgreSQL introuvable (paquet postgresql) : les essais sur serveur sont sautés." >&2
    return 1
  fi
  rm -rf "$dossier"
  mkdir -p "$dossier"
  dossier="$(cd "$dossier" && pwd)"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$dossier"
  fi
  SERVEUR_ESSAI_DOSSIER="$dossier"
  _serveur_essai_cmd "$SERVEUR_ESSAI_BIN/initdb" -D "$dossier/donnees" -U tavo_essai -A trust \
    --encoding=UTF8 --locale=C.UTF-8 --no-sync >"$dossier/initdb.log" 2>&1 || {
    cat "$dossier/initdb.log" >&2
    return 1
  }
  local essai port
  for essai in 1 2 3 4 5 6 7 8 9 10; do
    port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
    if _serveur_essai_cmd "$SERVEUR_ESSAI_BIN/pg_ctl" -D "$dossier/donnees" -l "$dossier/serveur.log" -w -t 30 \
      -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories= -c fsync=off -c max_connections=200" \
      start >/dev/null 2>&1; then
      export TAVO_TEST_PG_PORT="$port"
      export TAVO_TEST_PG_USER=tavo_essai
      echo "Serveur PostgreSQL d'essai sur 127.0.0.1:$port"
      return 0
    fi
  done
  cat "$dossier/serveur.log" >&2 || true
  return 1
}

arreter_serveur_essai() {
  if [ -n "$SERVEUR_ESSAI_DOSSIER" ] && [ -f "$SERVEUR_ESSAI_DOSSIER/donnees/postmaster.pid" ]; then
    _serveur_essai_cmd "$SERVEUR_ESSAI_BIN/pg_ctl" -D "$SERVEUR_ESSAI_DOSSIER/donnees" -m immediate -w stop \
      >/dev/null 2>&1 || true
  fi
  if [ -n "$SERVEUR_ESSAI_DOSSIER" ]; then
    rm -rf "$SERVEUR_ESSAI_DOSSIER"
  fi
  SERVEUR_ESSAI_DOSSIER=""
}
