/*
 * Works out where the suite's configuration and data folders are and which engine file to read.
 * Each folder comes from its environment variable when that is set and not empty; otherwise it is
 * the platform's base folder with the suite's folder name added. The engine file that is read is
 * the user's when present, then the machine's, and otherwise the user's path.
 */
#include "DossierConfig.h"

#include "Plateforme.h"

#include <QDir>
#include <QFileInfo>

namespace tavo {

namespace {
const char *const NomDossierSuite = "tavo-outils";
}

QString DossierConfiguration()
{
    const QString env = qEnvironmentVariable("TAVO_CONFIG_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(QDir(env).absolutePath());
    return QDir::cleanPath(BaseConfigurationUtilisateur() + '/' + NomDossierSuite);
}

QString DossierDonnees()
{
    if (!qEnvironmentVariable("TAVO_CONFIG_DIR").isEmpty())
        return DossierConfiguration();
    return QDir::cleanPath(BaseDonneesUtilisateur() + '/' + NomDossierSuite);
}

QString FichierMoteur()
{
    return DossierConfiguration() + QStringLiteral("/moteur.ini");
}

QString DossierConfigurationMachine()
{
    const QString env = qEnvironmentVariable("TAVO_CONFIG_MACHINE_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(QDir(env).absolutePath());
    return BaseConfigurationMachine() + '/' + NomDossierSuite;
}

QString FichierMoteurMachine()
{
    return DossierConfigurationMachine() + QStringLiteral("/moteur.ini");
}

QString FichierMoteurLu()
{
    // A link left dangling counts as present: its fault is the user's to see.
    const auto present = [](const QString &f) {
        const QFileInfo i(f);
        // QFileInfo::exists() follows a link, so a dangling link reports false; isSymLink() is
        // what keeps it counted as present.
        return i.exists() || i.isSymLink();
    };
    const QString utilisateur = FichierMoteur();
    if (present(utilisateur))
        return utilisateur;
    const QString machine = FichierMoteurMachine();
    // When neither file is there, the user's path comes back, so the first connection writes the
    // file where the user's settings live.
    return present(machine) ? machine : utilisateur;
}

} // namespace tavo
