#pragma once
// What differs between the systems the suite runs on (Linux, Windows), said
// once: the console of the command lines, the display, the user's and the
// workstation's folders, the names of the programs' files and the paths the
// user types. Everything else of the suite is the same code on both.

#include <QString>

namespace tavo {

// Prepares the console before a command line writes to it. On Windows the
// console shows UTF-8 (the JSON and the French messages as written) and the
// standard output and error keep the bytes written, line ends included, so a
// result is byte for byte the same as on Linux. Nothing to do on Linux.
void PreparerConsole();

// A window program started from the desktop (not from a console) on Windows
// was given a console of its own: it is let go, so that no empty black window
// stays behind the program's. A console the user typed the command in stays.
void LibererConsoleInutile();

// True when a window can be shown: a display on Linux (DISPLAY or
// WAYLAND_DISPLAY), always on Windows.
bool AffichageDisponible();

// The folders of the suite's files, before TAVO_CONFIG_DIR and the like are
// considered (DossierConfig.h does):
//   user's configuration   ~/.config               %LOCALAPPDATA% (C:\Users\…\AppData\Local)
//   user's data            ~/.local/share          %LOCALAPPDATA%
//   the workstation's      /etc/xdg                %PROGRAMDATA% (C:\ProgramData)
// each followed by the suite's folder. Qt's form (forward slashes).
QString BaseConfigurationUtilisateur();
QString BaseDonneesUtilisateur();
QString BaseConfigurationMachine();

// The file name of a program of the suite: "jfl" on Linux, "jfl.exe" on Windows.
QString NomFichierProgramme(const QString &programme);

// True for a pipe or a socket in the file system (Linux): reading one would
// wait for a writer that never comes. Windows keeps its pipes elsewhere.
bool EstTubeOuPrise(const QString &fichier);

// A path as the user typed it (command line, dialog, INI file), in Qt's form:
// on Windows "C:\dossier avec espace\x.pdf" becomes "C:/dossier avec espace/x.pdf";
// on Linux a backslash is a character of a name and is kept.
QString CheminSaisi(const QString &texte);

} // namespace tavo
