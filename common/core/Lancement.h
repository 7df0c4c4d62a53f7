#pragma once
// What every program of the suite does first, before its application object
// exists: answer --version, and give Qt a private runtime folder when the
// session has none (a terminal opened as root, a service, an ssh session), so
// that a command line that succeeds writes nothing on standard error.

namespace tavo {

// True when the only argument is --version.
bool VersionDemandee(int argc, char **argv);

// Writes "PROGRAM (Les outils T.A.V.O.) VERSION" on standard output, PROGRAM
// being the file name of `argv0`.
void EcrireVersion(const char *argv0);

// When XDG_RUNTIME_DIR is unset, empty or not a private folder of this user,
// points it at a folder of the user's own in the temporary folder (created mode
// 700): Qt then needs no fallback of its own and says nothing. A folder of that
// name that is not a private folder of this user is not used (Qt then says
// why, as it should).
void PreparerDossierExecution();

} // namespace tavo
