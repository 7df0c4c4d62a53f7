#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, run and test.
# Quick when everything is already there: dpkg is asked first, apt only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential dpkg-dev cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev libqt6svg6
  qt6-qpa-plugins
  qt6-translations-l10n
  libsimpleini-dev
  libbenchmark-dev
  fonts-liberation2
  sqlite3 libsqlite3-dev
  pxlib-dev
  locales
  poppler-utils
  ccache
  postgresql libqt6sql6-psql libpq-dev
  openssl
  libboost-dev libdxflib-dev
  lintian desktop-file-utils appstream fakeroot
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
fi

generer_locale() {
  # The screens and tests read numbers with the French decimal comma.
  if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
    echo "Génération de la locale fr_FR.UTF-8"
    $SUDO sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  generer_locale
  exit 0
fi

echo "Installation des paquets manquants : ${missing[*]}"
if [ "$(id -u)" -ne 0 ] && [ -z "$SUDO" ]; then
  echo "Les paquets ${missing[*]} manquent et ni root ni sudo ne sont disponibles." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
generer_locale
