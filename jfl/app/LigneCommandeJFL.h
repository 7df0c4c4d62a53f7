#pragma once
// Command line of jfl: a study filled from the flags as the user fills the
// window, its calculation run, its result written as text or JSON, and its
// printed page as a PDF file. No window is created.

#include <QStringList>

// True when the arguments ask for the command line (--calcul or --help).
bool LigneCommandeDemandee(const QStringList &arguments);
// Runs it; the exit status of the program.
int ExecuterLigneCommande(const QStringList &arguments);
