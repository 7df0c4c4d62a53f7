#pragma once
// Predalle from the command line: a study filled from the arguments, with no
// window at all.

#include <QStringList>

// True when the arguments ask for the command line rather than the window.
bool LigneCommandeDemandee(const QStringList &arguments);

// Runs --help or --calcul; returns the exit status of the program.
int ExecuterLigneCommande(const QStringList &arguments);
