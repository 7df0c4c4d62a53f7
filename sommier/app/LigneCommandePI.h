#pragma once
// Sommier from the command line: the study the window drives, filled from the
// options and calculated without any window.

#include <QStringList>

// True when the arguments ask for the usage or for a calculation.
bool LigneCommandeDemandee(const QStringList &arguments);
// Runs it; returns the exit status (0 done, 2 input refused, 3 catalogue error).
int ExecuterLigneCommande(const QStringList &arguments);
