#include "TestSupport.h"

#include "Catalogue.h"
#include "ReglagesOutils.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace tavo::test {

void ViderConfiguration()
{
    const QString dossier = qEnvironmentVariable("TAVO_CONFIG_DIR");
    if (dossier.isEmpty() || !dossier.contains(QStringLiteral("test"))) {
        std::fprintf(stderr, "TAVO_CONFIG_DIR must name a test folder\n");
        std::abort();
    }
    Catalogue::Deconnecter();
    EffacerRacineOutils();
    UtiliserDispositionPortane(false);
    QDir(dossier).removeRecursively();
    QDir().mkpath(dossier);
}

QString DossierProgrammes()
{
    const QString d = qEnvironmentVariable("TAVO_BIN_DIR");
    return d.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : d;
}

} // namespace tavo::test
