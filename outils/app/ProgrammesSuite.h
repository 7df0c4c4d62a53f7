#pragma once
// The programs of the suite that the palette knows and that an installation
// records: file name of the executable and the path value it is recorded
// under in the settings store.

#include <QList>
#include <QString>
#include <QStringList>

namespace tavo::outils {

struct ProgrammeSuite {
    QString fichier;      // executable name without extension ("jfl")
    QString valeurChemin; // path value in the settings store ("CheminPoutrelle")
};

// jfl, Chiffrage, PoutreS, Sommier, Dalle, Predalle and Outils. Portane keeps
// its own older settings and is not offered by the palette.
const QList<ProgrammeSuite> &ProgrammesEnregistres();

// Full name of a program's executable in a folder (".exe" added on Windows).
QString FichierProgramme(const QString &dossier, const QString &fichier);

// Installation step: records the path value of every program present in the
// folder, never overwriting a value already recorded. `compteRendu` receives
// one French line per program. Returns 0, 2 when the folder does not exist,
// 3 when the settings store refused a value (the message went through the
// message seam).
int EnregistrerInstallation(const QString &dossier, QStringList &compteRendu);

} // namespace tavo::outils
