#!/usr/bin/env bash
# Builds the suite and starts the palette Outils, or the program named:
#   ./run.sh            the palette
#   ./run.sh jfl        one tool (jfl, Chiffrage, PoutreS, Sommier, Dalle, Portane, Predalle, Outils…)
#   ./run.sh jfl --calcul --portee 4.50 …   extra arguments go to the program
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
./scripts/build.sh

bin="$PWD/build/bin"
# Installation step: every built program's path recorded in the settings store
# (existing values are kept), so that the palette shows the tools as installed.
if [ -x "$bin/Outils" ]; then
  "$bin/Outils" --installer "$bin" >/dev/null || true
fi

outil="${1:-}"
[ $# -gt 0 ] && shift
if [ -z "$outil" ]; then
  if [ -x "$bin/Outils" ]; then outil=Outils; else outil=jfl; fi
fi
if [ ! -x "$bin/$outil" ]; then
  echo "Le programme « $outil » n'existe pas dans $bin." >&2
  echo "Programmes disponibles : $(cd "$bin" && find . -maxdepth 1 -type f -executable -printf '%f ' )" >&2
  exit 1
fi
case " $* " in
  *" --calcul "*|*" --help "*|*" --importer "*|*" --reprendre "*) ;;
  *)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      echo "Aucun affichage graphique n'est disponible (ni DISPLAY ni WAYLAND_DISPLAY) : lancez ./run.sh dans une session graphique." >&2
      echo "Sans affichage, un calcul se fait en ligne de commande : ./run.sh $outil --help" >&2
      exit 1
    fi
    ;;
esac
exec "$bin/$outil" "$@"
