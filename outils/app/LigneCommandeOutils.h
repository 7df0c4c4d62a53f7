#pragma once
// Outils without its window:
//
//   Outils --importer SOURCE DESTINATION [--json]   loads a catalogue table from a text file
//   Outils --installer DOSSIER                      records the paths of the programs of a folder
//   Outils --copier-catalogue SOURCE DESTINATION [--remplacer]
//                                                   copies a whole catalogue from one alias to another
//   Outils --historique [--depuis AAAA-MM-JJ] [--produit TEXTE] [--json]
//                                                   prints the history of the price changes
//   Outils --help
//
// The import takes the window's own path (the import window built offscreen,
// its fields filled, its button clicked). Exit status: 0 done, 2 the file,
// the destination or a value stops it, 3 the catalogue or the settings store
// refused.

#include <QStringList>

// True when the arguments ask for one of the commands above.
bool LigneCommandeOutilsDemandee(const QStringList &arguments);
// Runs it; returns the exit status.
int ExecuterLigneCommandeOutils(const QStringList &arguments);
