#pragma once
// PoutreS from the command line: the structure, the span, the beam and its
// floor given as options, calculated by the study the window drives, without
// any window.

#include <QStringList>

// True when the arguments ask for the usage or a calculation.
bool LigneCommandeDemandee(const QStringList &arguments);
// Runs it; returns the exit status.
int ExecuterLigneCommande(const QStringList &arguments);
