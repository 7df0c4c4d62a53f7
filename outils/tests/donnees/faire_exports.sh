#!/usr/bin/env bash
# Remakes the two LibreOffice Calc exports of montages.fods (the build-up sheet
# of the import tests) as a French desktop writes them: "Texte CSV", separator
# ";", text delimiter '"', cell content saved as shown.
#   montages_libreoffice_cp1252.csv : Windows-1252, every text cell quoted
#   montages_libreoffice_utf8.csv   : UTF-8, quotes only where needed
# montages_utf8_bom.csv is the UTF-8 export saved again with a byte-order mark,
# Windows line ends and without the header row, one thousands separator
# written as a narrow no-break space, as other spreadsheets and newer
# versions write them.
set -euo pipefail
cd "$(dirname "$0")"
export LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp"
soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):59,34,1,1,,1036,true,true,true' --outdir "$tmp/cp1252" montages.fods
soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1,,1036,false,true,true' --outdir "$tmp/utf8" montages.fods
cp "$tmp/cp1252/montages.csv" montages_libreoffice_cp1252.csv
cp "$tmp/utf8/montages.csv" montages_libreoffice_utf8.csv
python3 - <<'PY'
lignes = [l for l in open('montages_libreoffice_utf8.csv', encoding='utf-8').read().split('\n')[1:] if l]
texte = ''.join(l + '\r\n' for l in lignes).replace('39\u00a0600', '39\u202f600')
open('montages_utf8_bom.csv', 'wb').write(b'\xef\xbb\xbf' + texte.encode())
PY
