#!/usr/bin/env bash
# Runs a Windows program of the suite under Wine: the emulator CTest puts in
# front of each test of the Windows build (scripts/windows.sh --tests sets the
# throwaway WINEPREFIX). Wine's own chatter stays off the test's output.
# Debian keeps wine64 out of PATH (/usr/lib/wine/wine64).
export WINEDEBUG=-all
if command -v wine64 >/dev/null 2>&1; then
  exec wine64 "$@"
fi
exec /usr/lib/wine/wine64 "$@"
