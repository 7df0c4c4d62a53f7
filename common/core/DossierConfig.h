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

// Full name of the database engine configuration file ("moteur.ini").
QString FichierMoteur();

} // namespace tavo
