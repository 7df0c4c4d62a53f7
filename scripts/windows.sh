#!/usr/bin/env bash
# The suite as 64-bit Windows programs, built on Debian, and its installer.
#
#   scripts/windows.sh           installs the Debian packages it needs, builds the
#                                programs for Windows in build-windows/ and packs
#                                build-windows/tavo-outils-<version>-setup.exe
#   scripts/windows.sh --tests   the same, then the tests under Wine (throwaway
#                                WINEPREFIX, offscreen platform): the engines',
#                                studies' and command lines' tests built for
#                                Windows, each calculation tool's --json against
#                                the Linux build's, paths of a Windows user, and
#                                the installer installed and removed silently
#
# It needs ../shared/windows (TAVO_WINDOWS_PARTAGE): the static Qt for MinGW-w64,
# its toolchain file and the PostgreSQL client library for Windows. The Linux
# build (build/) gives the drawings' tool and the reference JSON; its targets are
# built here when missing. JOBS sets the parallel jobs (default: the cores).
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
partage=$(realpath -m "${TAVO_WINDOWS_PARTAGE:-$racine/../shared/windows}")
bw=${TAVO_BUILD_WINDOWS:-$racine/build-windows}
jobs=${JOBS:-$(nproc)}
essais=0
case "${1:-}" in
  --tests) essais=1 ;;
  "") ;;
  *) echo "usage : scripts/windows.sh [--tests]" >&2; exit 2 ;;
esac
export WINEDEBUG=-all
# Every Windows program runs through the emulator the tests use (wine64).
wine64() { "$racine/scripts/wine-essai.sh" "$@"; }

etape() { printf '\n== %s (%s)\n' "$1" "$(date +%T)"; }
echec() { echo "ÉCHEC : $*" >&2; exit 1; }

# --- Debian packages ---------------------------------------------------------
paquets=(g++-mingw-w64-x86-64-posix ninja-build cmake nsis wine wine64 qt6-base-dev qt6-base-dev-tools
  libsimpleini-dev libpq5 openssl xz-utils)
manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  etape "Paquets Debian : ${manquants[*]}"
  sudo_=()
  [ "$(id -u)" -eq 0 ] || sudo_=(sudo)
  "${sudo_[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_[@]}" apt-get install -y --no-install-recommends "${manquants[@]}"
fi

# --- What Debian cannot install for Windows -----------------------------------
[ -f "$partage/qt6-mingw64-6.4.2-static.tar.xz" ] || echec "$partage/qt6-mingw64-6.4.2-static.tar.xz manque"
tiers=$bw/tiers
mkdir -p "$tiers"
for archive in qt6-mingw64-6.4.2-static.tar.xz libpq-mingw64-15.tar.xz; do
  marque=$tiers/.${archive}.deballe
  if [ ! -f "$marque" ] || [ "$partage/$archive" -nt "$marque" ]; then
    etape "Déballage de $archive"
    tar xf "$partage/$archive" -C "$tiers"
    touch "$marque"
  fi
done
qt=$tiers/qt6-mingw64
libpq=$tiers/libpq-mingw64

# --- The Linux build's drawings' tool and programs ----------------------------
lanceur=()
command -v ccache >/dev/null 2>&1 && lanceur=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${lanceur[@]}"
fi
outils_calcul=(jfl Chiffrage PoutreS Sommier Dalle Portane Predalle)
etape "Construction Linux : tavo-dessins${essais:+ et les outils de calcul}"
if [ "$essais" = 1 ]; then
  cmake --build build -j"$jobs" --target tavo-dessins "${outils_calcul[@]}"
else
  cmake --build build -j"$jobs" --target tavo-dessins
fi

# --- Cross build ----------------------------------------------------------------
if [ ! -f "$bw/build.ninja" ]; then
  etape "Configuration de la construction Windows"
  cmake -S . -B "$bw" -G Ninja -DCMAKE_BUILD_TYPE=Release "${lanceur[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$partage/mingw64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$racine/scripts/wine-essai.sh" \
    -DTAVO_DESSINS_HOTE="$racine/build/outils-build/tavo-dessins" \
    -DTAVO_LIBPQ_DIR="$libpq"
fi
etape "Construction Windows : programmes, images, aide"
cmake --build "$bw" -j"$jobs" --target tavo_windows

# --- Installer ------------------------------------------------------------------
version=$(sed -n 's/^project(OutilsTavo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
etape "Installateur tavo-outils-$version-setup.exe"
depot=$bw/installeur/depot
rm -rf "$depot"
mkdir -p "$depot/licences"
read -r -a programmes < "$bw/installeur/programmes.txt"
for p in "${programmes[@]}"; do
  cp "$bw/bin/$p.exe" "$depot/"
  x86_64-w64-mingw32-strip "$depot/$p.exe"
done
cp "$libpq"/bin/*.dll "$depot/"
cp -r "$bw/bin/Images" "$bw/bin/aide" "$depot/"
cp windows/licences/LISEZMOI.txt "$depot/licences/"
cp /usr/share/doc/libqt6core6/copyright "$depot/licences/Qt.txt"
cp /usr/share/doc/libpq5/copyright "$depot/licences/PostgreSQL-libpq.txt"
cp /usr/share/doc/openssl/copyright "$depot/licences/OpenSSL.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$depot/licences/GCC.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$depot/licences/MinGW-w64.txt"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DDEPOT="$depot" \
  -DRACCOURCIS="$bw/installeur/raccourcis.nsh" \
  -DSORTIE="$bw/tavo-outils-$version-setup.exe" windows/installeur.nsi
ls -l "$bw/tavo-outils-$version-setup.exe"

[ "$essais" = 1 ] || exit 0

# === Tests under Wine ============================================================
export WINEPREFIX=${TAVO_WINEPREFIX:-$(mktemp -d "${TMPDIR:-/tmp}/tavo-wine.XXXXXX")}
nettoyer() { wineserver -k 2>/dev/null || true; [ -n "${TAVO_WINEPREFIX:-}" ] || rm -rf "$WINEPREFIX"; }
trap nettoyer EXIT
etape "Préfixe Wine $WINEPREFIX"
wineboot -i >/dev/null 2>&1 || true
wineserver -w
export QT_QPA_PLATFORM=offscreen LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8

etape "Construction Windows : tests"
cmake --build "$bw" -j"$jobs" --target tavo_windows_essais
etape "Tests construits pour Windows, sous Wine"
regex=$(sed -n 's/^TAVO_ESSAIS_WINDOWS:STRING=//p' "$bw/CMakeCache.txt")
ctest --test-dir "$bw" --output-on-failure -j"$jobs" -R "$regex"

# Each calculation tool on the same cases, Linux and Windows: the same JSON
# (byte for byte) and the same exit status. Each side has a configuration
# folder of its own, so each creates its demonstration catalogue.
etape "Les outils de calcul : --json sous Wine = --json sous Linux"
cas=(
  "jfl --calcul --portee 4.50 --g 150 --q 250 --largeur 50 --json"
  "jfl --calcul --portee 0 --g 150 --q 250 --largeur 50 --json"
  "Chiffrage --calcul chiffrage/exemples/devis.json --json"
  "PoutreS --calcul --json --portee 4 --poutre 20x20 --plancher-associe 0"
  "Sommier --calcul --portee 5.50 --plancher 0 --epaisseur 20 --gauche 5.00,260,100,250 --droite 4.00,260,100,250 --json"
  "Dalle --calcul --portee 7.20 --g 150 --q 250 --psi1 0.75 --psi2 0.65 --table sans --ouvrage fragile --json"
  "Dalle --calcul --json --portee 7.20 --g 150 --q 250"
  "Portane --calcul --g 150 --q 250 --psi1 0.75 --psi2 0.65 --ouvrage fragile --json --portee 7 --table avec"
  "Predalle --calcul --portee 6,2 --g 150 --q 250 --json"
  "Predalle --calcul --g 150 --q 250 --json"
)
comparaisons=$bw/comparaisons
rm -rf "$comparaisons"
mkdir -p "$comparaisons"
n=0
ecarts=0
for c in "${cas[@]}"; do
  n=$((n + 1))
  read -r -a mots <<< "$c"
  prog=${mots[0]}
  args=("${mots[@]:1}")
  d=$comparaisons/$n
  mkdir -p "$d/linux" "$d/windows"
  set +e
  TAVO_CONFIG_DIR=$d/linux TAVO_CONFIG_MACHINE_DIR=$d/linux-poste "build/bin/$prog" "${args[@]}" \
    > "$d/linux.json" 2> "$d/linux.err"
  cl=$?
  TAVO_CONFIG_DIR=$d/windows TAVO_CONFIG_MACHINE_DIR=$d/windows-poste wine64 "$bw/bin/$prog.exe" "${args[@]}" \
    > "$d/windows.json" 2> "$d/windows.err"
  cw=$?
  set -e
  if [ "$cl" != "$cw" ] || ! cmp -s "$d/linux.json" "$d/windows.json" || ! cmp -s "$d/linux.err" "$d/windows.err"; then
    echo "DIFFÉRENT ($cl / $cw) : $c" >&2
    diff "$d/linux.json" "$d/windows.json" | head -20 >&2 || true
    diff "$d/linux.err" "$d/windows.err" | head -5 >&2 || true
    ecarts=$((ecarts + 1))
  else
    echo "identique (code $cl, $(wc -c < "$d/linux.json") octets) : $c"
  fi
done
[ "$ecarts" = 0 ] || echec "$ecarts cas diffèrent entre Linux et Windows"

# A Windows user's paths: a PDF written under "C:\dossier avec espace", a
# missing folder named back with its backslashes.
etape "Chemins Windows (lecteur, barres obliques inverses, espaces)"
c=$(winepath -u 'C:\')
rm -rf "$c/dossier avec espace"
mkdir -p "$c/dossier avec espace"
export TAVO_CONFIG_DIR=$comparaisons/chemins TAVO_CONFIG_MACHINE_DIR=$comparaisons/chemins-poste
wine64 "$bw/bin/jfl.exe" --calcul --portee 4.50 --g 150 --q 250 --largeur 50 \
  --pdf 'C:\dossier avec espace\étude 1.pdf' > /dev/null
head -c 5 "$c/dossier avec espace/étude 1.pdf" | grep -q '%PDF-' || echec "PDF non écrit sous C:\\dossier avec espace"
set +e
wine64 "$bw/bin/jfl.exe" --calcul --portee 4.50 --g 150 --q 250 --largeur 50 \
  --pdf 'C:\dossier absent\x.pdf' > /dev/null 2> "$comparaisons/absent.err"
code=$?
set -e
[ "$code" = 2 ] || echec "--pdf dans un dossier absent : code $code au lieu de 2"
grep -qF 'le dossier « C:\dossier absent » n'"'"'existe pas' "$comparaisons/absent.err" \
  || echec "--pdf dans un dossier absent : $(cat "$comparaisons/absent.err")"
echo "PDF écrit sous C:\\dossier avec espace ; dossier absent refusé (code 2)"
unset TAVO_CONFIG_DIR TAVO_CONFIG_MACHINE_DIR

# The installer, silently; the installed jfl answers a calculation (its
# catalogue and moteur.ini in the user's AppData); the uninstaller takes the
# programs and keeps that data.
etape "Installateur sous Wine : installation, calcul, désinstallation"
wine64 "$bw/tavo-outils-$version-setup.exe" /S
wineserver -w
pf=$(winepath -u 'C:\Program Files\TAVO Outils')
[ -f "$pf/jfl.exe" ] && [ -f "$pf/libpq.dll" ] && [ -d "$pf/aide" ] && [ -f "$pf/Images/Logo.png" ] \
  || echec "installation incomplète dans $pf"
[ -f "$pf/licences/Qt.txt" ] || echec "licence de Qt absente"
menu=$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Les outils T.A.V.O')
[ -f "$menu/Planchers Poutrelles Hourdis.lnk" ] || echec "pas d'entrée « Planchers Poutrelles Hourdis » dans le menu Démarrer"
wine64 "$pf/jfl.exe" --calcul --portee 4.50 --g 150 --q 250 --largeur 50 --json > "$comparaisons/installe.json"
cmp -s "$comparaisons/installe.json" "$comparaisons/1/linux.json" || echec "le jfl.exe installé ne répond pas comme sous Linux"
moteur=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/tavo-outils/moteur.ini' | head -1)
[ -n "$moteur" ] || echec "moteur.ini absent du dossier AppData\\Local\\tavo-outils de l'utilisateur"
local_=$(dirname "$(dirname "$moteur")")
grep -q '^CheminPoutrelle=' "$(winepath -u 'C:\ProgramData')/tavo-outils/TAVO Vordane Frères/Les OUTILS TAVO.ini" \
  || echec "chemins des programmes non enregistrés pour le poste"
wine64 "$pf/Desinstaller.exe" /S "_?=C:\\Program Files\\TAVO Outils"
wineserver -w
[ ! -f "$pf/jfl.exe" ] || echec "jfl.exe reste après la désinstallation"
[ ! -f "$menu/Planchers Poutrelles Hourdis.lnk" ] || echec "l'entrée du menu reste après la désinstallation"
[ -f "$local_/tavo-outils/moteur.ini" ] && [ -n "$(ls "$local_/tavo-outils/DataOutils")" ] \
  || echec "la désinstallation a emporté les données de l'utilisateur"
echo "installé, calcul identique, désinstallé ; données de l'utilisateur conservées"
etape "Tests Windows réussis"
