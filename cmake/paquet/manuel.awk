# A manual page (man(7) macros) from a program's --help on standard input.
#   awk -v nom=tavo-jfl -v commande="tavo jfl" -v programme=jfl -v version=4.0
#       -v date=2026-12-13 [-v pages="tavo-jfl tavo-dalle"] -f manuel.awk
# The first line of the help is the page's one-line description; a line that
# ends with a colon becomes a subheading; indented lines (usages, options,
# examples) are kept as laid out; other lines are text, filled by the reader.
# In the usage lines the program's own name becomes the command that runs it.

function texte(s) {
    gsub(/\\/, "\\e", s)
    gsub(/--/, "\\-\\-", s)
    gsub(/ -h/, " \\-h", s)
    if (s ~ /^[.']/)
        s = "\\&" s
    return s
}

# A usage line "  PROGRAMME --option   text": the program's name becomes the
# command, the text keeps its column as far as the gap before it allows.
function usage(l,   retrait, reste, apres, n, ecart) {
    gsub(programme "\\.exe", commande, l)
    match(l, /^ */)
    retrait = substr(l, 1, RLENGTH)
    reste = substr(l, RLENGTH + 1)
    n = length(programme)
    if (substr(reste, 1, n) != programme || (length(reste) > n && substr(reste, n + 1, 1) != " "))
        return l
    apres = substr(reste, n + 1)
    ecart = length(commande) - n
    if (match(apres, /   +/)) {
        if (ecart > RLENGTH - 2)
            ecart = RLENGTH - 2
        apres = substr(apres, 1, RSTART - 1) substr(apres, RSTART + ecart)
    }
    return retrait commande apres
}

function fermer() {
    if (bloc)
        print ".fi"
    bloc = 0
}

NR == 1 {
    description = $0
    sub(/[ .]+$/, "", description)
    next
}

{ lignes[++n] = $0 }

END {
    titre = toupper(nom)
    print ".TH \"" titre "\" 1 \"" date "\" \"Les outils T.A.V.O. " version "\" \"Les outils T.A.V.O.\""
    # no hyphenation: option names and French words stay whole
    print ".nh"
    print ".SH NOM"
    print texte(nom) " \\- " texte(description)
    print ".SH SYNOPSIS"
    if (programme == "")
        print ".B " commande "\n.I OUTIL\n[\\fIARGUMENTS\\fR...]"
    else
        print ".B " commande "\n[\\fIARGUMENTS\\fR...]"
    print ".SH DESCRIPTION"
    paragraphe = 0
    for (i = 1; i <= n; i++) {
        l = lignes[i]
        sub(/[ \t\r]+$/, "", l)
        if (l == "") {
            fermer()
            paragraphe = 1
            continue
        }
        if (l ~ /^[^ .].*:$/) {
            fermer()
            sub(/ *:$/, "", l)
            gsub(/"/, "\\(dq", l)
            print ".SS \"" texte(l) "\""
            paragraphe = 0
            continue
        }
        if (l ~ /^[ .]/) {
            if (programme != "")
                l = usage(l)
            if (!bloc) {
                if (paragraphe)
                    print ".PP"
                print ".nf"
                bloc = 1
            }
            print texte(l)
            paragraphe = 0
            continue
        }
        if (bloc) {
            fermer()
            paragraphe = 1
        }
        if (paragraphe)
            print ".PP"
        paragraphe = 0
        print texte(l)
    }
    fermer()
    print ".SH \"VOIR AUSSI\""
    if (programme == "") {
        k = split(pages, liste, " ")
        for (i = 1; i <= k; i++)
            print ".BR " liste[i] " (1)" (i < k ? "," : "")
    } else
        print ".BR tavo (1)"
}
