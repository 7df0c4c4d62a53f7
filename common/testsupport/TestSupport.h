#pragma once
// Helpers for the suite's tests.

#include <QString>

namespace tavo::test {

// Empties the test's own configuration folder (TAVO_CONFIG_DIR, set by CTest
// for each test). Refuses to run without it, so that the real user's files are
// never touched. Also forgets the chosen settings key and closes the catalogue.
void ViderConfiguration();

// Folder of the built programs (with their Images and help pages).
QString DossierProgrammes();

} // namespace tavo::test
