#pragma once
// Helpers for the suite's tests.

#include <QString>

namespace tavo::test {

// Empties the test's own configuration folder (TAVO_CONFIG_DIR, set by CTest
// for each test). Refuses to run without it, so that the real user's files are
// never touched. Also forgets the chosen settings key and closes the catalogue.
void ViderConfiguration();

// The test runs on the throwaway PostgreSQL server of ./test.sh: the name of
// its own database there (empty when the test runs on the embedded catalogue).
// ViderConfiguration() then also gives that database a fresh demonstration
// catalogue and writes a moteur.ini naming it.
QString BaseServeurEssai();
void RecreerBaseServeur(const QString &base);
// An empty database of that name on the test server (dropped first when it
// exists), for a test that fills it itself.
void CreerBaseServeurVide(const QString &base);
// A moteur.ini in the test's configuration folder whose alias names `base` on the test server.
void EcrireMoteurServeur(const QString &base);
// Folder of the built programs (with their Images and help pages).
QString DossierProgrammes();

} // namespace tavo::test
