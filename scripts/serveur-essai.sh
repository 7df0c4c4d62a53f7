# A throwaway PostgreSQL server for one run of the tests (sourced by test.sh).
#
#   source scripts/serveur-essai.sh
#   demarrer_serveur_essai FOLDER   # exports TAVO_TEST_PG_PORT, TAVO_TEST_PG_USER
#   demarrer_serveur_essai FOLDER --tls
#                                   # the same server, encrypted connections accepted (ssl=on); also
#                                   # exports TAVO_TEST_PG_CA (the test authority's certificate) and
#                                   # TAVO_TEST_PG_AUTRE_CA (an authority that signed nothing)
#   arreter_serveur_essai           # also from a trap: safe to call twice; removes FOLDER
#
# With --tls, openssl makes in FOLDER/tls a test certificate authority and the
# server's certificate signed by it for the name "localhost" only (a client
# that checks the name must connect to "localhost", not to 127.0.0.1), valid
# two days. Plain connections are still accepted.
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

# The test authority and the server's certificate, in FOLDER/tls (run as the
# server's user, who must own the key).
_serveur_essai_certificats() {
  local tls="$1"
  mkdir -p "$tls" && cd "$tls" || return 1
  local ec=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
  openssl req -x509 "${ec[@]}" -keyout ca.key -out ca.crt -days 2 -subj "/CN=Autorite d'essai TAVO" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" &&
  openssl req -x509 "${ec[@]}" -keyout autre-ca.key -out autre-ca.crt -days 2 -subj "/CN=Autre autorite" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" &&
  openssl req -new "${ec[@]}" -keyout serveur.key -out serveur.csr -subj "/CN=localhost" &&
  printf 'subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\n' >serveur.ext &&
  openssl x509 -req -in serveur.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 -extfile serveur.ext \
    -out serveur.crt &&
  chmod 600 serveur.key ca.key autre-ca.key && chmod 644 ca.crt autre-ca.crt serveur.crt
}

demarrer_serveur_essai() {
  local dossier="$1"
  local tls=""
  if [ "${2:-}" = "--tls" ]; then
    tls=1
  elif [ -n "${2:-}" ]; then
    echo "demarrer_serveur_essai : option inconnue « $2 » (seule --tls existe)." >&2
    return 2
  fi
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
  local options_tls=""
  if [ -n "$tls" ]; then
    if ! command -v openssl >/dev/null 2>&1; then
      echo "openssl introuvable (scripts/deps.sh) : le serveur d'essai chiffré ne peut pas être préparé." >&2
      return 1
    fi
    _serveur_essai_cmd bash -c "$(declare -f _serveur_essai_certificats); _serveur_essai_certificats '$dossier/tls'" \
      >"$dossier/tls.log" 2>&1 || {
      cat "$dossier/tls.log" >&2
      return 1
    }
    options_tls=" -c ssl=on -c ssl_cert_file=$dossier/tls/serveur.crt -c ssl_key_file=$dossier/tls/serveur.key"
  fi
  local essai port
  for essai in 1 2 3 4 5 6 7 8 9 10; do
    port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
    if _serveur_essai_cmd "$SERVEUR_ESSAI_BIN/pg_ctl" -D "$dossier/donnees" -l "$dossier/serveur.log" -w -t 30 \
      -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories= -c fsync=off -c max_connections=200$options_tls" \
      start >/dev/null 2>&1; then
      export TAVO_TEST_PG_PORT="$port"
      export TAVO_TEST_PG_USER=tavo_essai
      if [ -n "$tls" ]; then
        export TAVO_TEST_PG_CA="$dossier/tls/ca.crt"
        export TAVO_TEST_PG_AUTRE_CA="$dossier/tls/autre-ca.crt"
      fi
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
