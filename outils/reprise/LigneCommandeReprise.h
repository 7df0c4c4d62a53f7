#pragma once
// The takeover without a window:
//
//   Outils --reprendre DOSSIER [--remplacer]
//
// Prints the summary on the standard output and, when tables of the catalogue
// were left alone because they already hold rows, names them on the standard
// error. Exit status: 0 every table found came across whole, 2 the folder, a
// file, a table or some rows were refused or left alone, 3 the catalogue failed.

#include <QStringList>

namespace tavo::outils {

// True when the arguments ask for the takeover.
bool RepriseDemandee(const QStringList &arguments);
// Runs it; returns the exit status.
int ExecuterReprise(const QStringList &arguments);

} // namespace tavo::outils
