#!/usr/bin/env bash
# Runs a Windows program of the suite under Wine: the emulator CTest puts in
# front of each test of the Windows build (scripts/windows.sh --tests sets the
# throwaway WINEPREFIX). Wine's own chatter stays off the test's output.
# Debian keeps wine64 out of PATH (/usr/lib/wine/wine64).
export WINEDEBUG=-all
wine=wine64
command -v wine64 >/dev/null 2>&1 || wine=/usr/lib/wine/wine64
case "$1" in
  */tests/*_test.exe)
    # A test's log does not reach a pipe under Wine: it is written to a file,
    # then shown as the test's output.
    journal=$(mktemp "${TMPDIR:-/tmp}/tavo-essai.XXXXXX")
    "$wine" "$@" -o "$journal,txt"
    code=$?
    cat "$journal"
    rm -f "$journal"
    exit "$code"
    ;;
esac
exec "$wine" "$@"
