#!/usr/bin/env bash
# Every command the README shows, tried as written (test "readme_commandes_test").
#   scripts/commandes-readme.sh BUILD_DIR
# A tool's command line ("./run.sh TOOL ARGS…") runs the program already built
# (run.sh only builds first); the two scripts must be there and executable; a
# benchmark command must name a target or tests that exist (it is not timed
# here: timings taken while other tests run mean nothing). A script run
# through sudo (it acts on the machine: packages, PostgreSQL cluster) must be
# there, executable, and answer --help; its own test runs it for real.
set -uo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?dossier de construction}" && pwd)"
bin="$build/bin"
readme="$racine/README.md"
echecs=0
erreurs="$(mktemp)"
trap 'rm -f "$erreurs"' EXIT
echouer() { echo "ÉCHEC : $*" >&2; echecs=$((echecs + 1)); }

# Commands between backticks, or alone on a line of a code block.
mapfile -t commandes < <(
  { grep -o '`[^`]*`' "$readme" | tr -d '`'
    awk '/^```/ { dedans = !dedans; next } dedans { sub(/[[:space:]]+#.*/, ""); print }' "$readme"
  } | grep -E '^(\./run\.sh|\./test\.sh|cmake |ctest |sudo (env [^ ]+ )*(\./)?scripts/)' | sort -u)
[ "${#commandes[@]}" -gt 0 ] || echouer "aucune commande trouvée dans $readme"

for c in "${commandes[@]}"; do
  case "$c" in
    "./run.sh [TOOL] [ARGS…]"|"./run.sh"|"./test.sh")
      [ -x "$racine/${c%% *}" ] || echouer "« $c » : ${c%% *} manque ou n'est pas exécutable" ;;
    ./run.sh\ *)
      read -r -a mots <<<"${c#./run.sh }"
      outil="${mots[0]}"
      # A word in capitals (FOLDER, NUMBER…) is for the reader to fill in:
      # the program must be there and answer --help.
      if printf '%s\n' "${mots[@]:1}" | grep -qE '^[A-Z][A-Z_]+$'; then
        "$bin/$outil" --help >/dev/null 2>"$erreurs" || echouer "« $c » : --help, code $?
$(cat "$erreurs")"
        continue
      fi
      # run.sh starts the program from the repository's root.
      sortie="$(cd "$racine" && "$bin/$outil" "${mots[@]:1}" 2>"$erreurs")" || echouer "« $c » : code $?
$(cat "$erreurs")"
      case " $c " in
        *" --json "*) printf '%s' "$sortie" | python3 -c 'import json,sys; o=json.load(sys.stdin); assert o.get("solution") or o.get("devis") or o.get("poutrelles")' \
                        || echouer "« $c » : pas de résultat JSON (solution, devis ou plan)" ;;
      esac ;;
    "cmake --build build --target "*)
      cible="$(sed -E 's/.*--target ([^ ]+).*/\1/' <<<"$c")"
      # Dry run (-n, for Ninja as for Make): the target exists and would build.
      cmake --build "$build" --target "$cible" -- -n >/dev/null 2>&1 || echouer "« $c » : pas de cible $cible"
      # The program it then runs is where the command says.
      case "$c" in
        *"&& build/"*) programme="${c##*&& build/}"
                       grep -q "RUNTIME_OUTPUT_DIRECTORY.*/$(dirname "$programme")" -r "$racine" --include=CMakeLists.txt \
                         || [ -x "$build/$programme" ] || echouer "« $c » : $programme ne serait pas à cet endroit" ;;
      esac ;;
    "ctest "*)
      reste="${c#ctest }"
      read -r -a mots <<<"${reste#--test-dir build }"
      n="$(ctest --test-dir "$build" -N "${mots[@]}" | sed -nE 's/^Total Tests: ([0-9]+)/\1/p')"
      [ "${n:-0}" -gt 0 ] || echouer "« $c » : aucun test choisi" ;;
    "sudo "*)
      script="$(grep -oE '(\./)?scripts/[^ ]+' <<<"$c" | head -n 1)"
      [ -x "$racine/$script" ] || { echouer "« $c » : $script manque ou n'est pas exécutable"; continue; }
      "$racine/$script" --help >/dev/null 2>"$erreurs" || echouer "« $c » : --help, code $?
$(cat "$erreurs")" ;;
    *) echouer "« $c » : commande que ce test ne sait pas essayer" ;;
  esac
done
echo "${#commandes[@]} commandes du README essayées, $echecs échec(s)."
[ "$echecs" -eq 0 ]
