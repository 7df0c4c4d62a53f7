#include "DossierConfig.h"

#include <QDir>
#include <QStandardPaths>

namespace tavo {

namespace {
const char *const NomDossierSuite = "tavo-outils";
}

QString DossierConfiguration()
{
    const QString env = qEnvironmentVariable("TAVO_CONFIG_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(QDir(env).absolutePath());
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + '/' + NomDossierSuite);
}

QString DossierDonnees()
{
    if (!qEnvironmentVariable("TAVO_CONFIG_DIR").isEmpty())
        return DossierConfiguration();
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + '/' + NomDossierSuite);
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
    return QStringLiteral("/etc/xdg/") + NomDossierSuite;
}

} // namespace tavo
