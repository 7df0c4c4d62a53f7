#pragma once
// Command line of jfl: the same window, offscreen, filled from the flags, its
// calculation run by its own click handler, its result written as text or JSON,
// and its printed page as a PDF file.

#include <QStringList>

// True when the arguments ask for the command line (--calcul or --help).
bool LigneCommandeDemandee(const QStringList &arguments);
// Runs it; the exit status of the program.
int ExecuterLigneCommande(const QStringList &arguments);
