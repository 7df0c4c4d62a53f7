#!/bin/sh
# Writes the manual pages of the tavo command and of each tool, and the bash
# completion of tavo, from the --help of the programs just built, so that
# neither can say something the programs do not.
#
#   documentation.sh SORTIE TAVO VERSION DATE commande=Programme...
#
# SORTIE receives man1/tavo.1.gz, man1/tavo-COMMANDE.1.gz and completion/tavo;
# TAVO is the tavo command of the build tree (it finds the programs).
set -eu
sortie=$1 tavo=$2 version=$3 date=$4
shift 4
ici=$(dirname "$0")

# The programs write their help with a scratch configuration, in a plain
# French locale, without display.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
aide() {
    env QT_QPA_PLATFORM=offscreen TAVO_CONFIG_DIR="$config" LANG=C.UTF-8 LC_ALL=C.UTF-8 "$tavo" "$@"
}

mkdir -p "$sortie/man1" "$sortie/completion"

# manuel NOM COMMANDE PROGRAMME < help: one page, gzipped without a timestamp
# (reproducible)
manuel() {
    awk -v nom="$1" -v commande="$2" -v programme="$3" -v pages="$pages" -v version="$version" -v date="$date" \
        -f "$ici/manuel.awk" > "$sortie/man1/$1.1"
    gzip -9nf "$sortie/man1/$1.1"
}

liste=""
pages=""
cas=""
for entree in "$@"; do
    commande=${entree%%=*}
    programme=${entree#*=}
    aide "$commande" --help > "$config/aide.txt"
    manuel "tavo-$commande" "tavo $commande" "$programme" < "$config/aide.txt"
    # the options the help names, each once: --flags, and the NAME= of the utilities
    options=$( { grep -oE -- '--[a-z][a-z0-9-]*' "$config/aide.txt" || true
                 grep -oE '\[[A-Z]+=' "$config/aide.txt" | tr -d '[' || true
                 echo --help; echo --version; } | sort -u | tr '\n' ' ')
    liste="$liste $commande"
    pages="$pages tavo-$commande"
    cas="$cas        $commande) options=\"${options% }\" ;;
"
done
aide --help | manuel tavo tavo ""

cat > "$sortie/completion/tavo" <<FIN
# bash completion of tavo: the tools, then each tool's options (as its --help
# names them when the suite is built); file names elsewhere.
_tavo() {
    local mot="\${COMP_WORDS[COMP_CWORD]}" options
    if [ "\$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=(\$(compgen -W "${liste# } --help --version" -- "\$mot"))
        return 0
    fi
    case "\${COMP_WORDS[1],,}" in
$cas        *) return 0 ;;
    esac
    case "\$mot" in
        -* | [A-Z]*)
            COMPREPLY=(\$(compgen -W "\$options" -- "\$mot"))
            # NAME= takes its value right after the sign
            case "\${COMPREPLY[0]-}" in *=) compopt -o nospace 2>/dev/null ;; esac
            ;;
    esac
    return 0
}
complete -o default -F _tavo tavo
FIN
