#pragma once
// Predalle from the command line: the same window, run without a display.

#include <QStringList>

// True when the arguments ask for the command line rather than the window.
bool LigneCommandeDemandee(const QStringList &arguments);

// Runs --help or --calcul; returns the exit status of the program.
int ExecuterLigneCommande(const QStringList &arguments);
