#pragma once
// Where the suite keeps its configuration and its embedded catalogue.
//
// Every configuration file of the suite (the settings store and the database
// engine configuration) lives in one folder: the user's configuration folder,
// or the folder named by TAVO_CONFIG_DIR when it is set (tests and side-by-side
// installations use it so that nothing touches the real user's files).

#include <QString>

namespace tavo {

// Folder of the configuration files (created on demand by the writers).
QString DossierConfiguration();

// Folder under which the embedded default catalogue is created: the user's data
// folder, or the configuration folder itself when TAVO_CONFIG_DIR is set.
QString DossierDonnees();

// Full name of the database engine configuration file ("moteur.ini") of the
// user: the one the configuration utilities edit and the first connection writes.
QString FichierMoteur();

// Machine-wide configuration folder, shared by every user of the workstation:
// what a package or an administrator writes once for the machine (tools' paths,
// the office's catalogue alias, the network directory). TAVO_CONFIG_MACHINE_DIR
// names it when set (tests, side-by-side installations); otherwise
// /etc/xdg/tavo-outils (Windows: C:\ProgramData\tavo-outils). Programs only
// read it; it may not exist.
QString DossierConfigurationMachine();

// The workstation's "moteur.ini", where an office names once the catalogue
// every user of the machine opens. Only read.
QString FichierMoteurMachine();

// The "moteur.ini" the catalogue connection of this user reads: the user's own
// when it exists (even damaged: it is then reported, never replaced), else the
// workstation's when that exists, else the user's (to be created with the
// embedded catalogue). Compare with FichierMoteur() before writing.
QString FichierMoteurLu();

} // namespace tavo
