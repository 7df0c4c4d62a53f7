// The takeover of an existing installation's Paradox tables where no reader
// of those files is built (the Windows programs): the menu entry and
// --reprendre say so, and where to run it, instead of failing on the tables.

#include "FReprise.h"
#include "LigneCommandeReprise.h"

#include "LigneCommande.h"
#include "Messages.h"

namespace tavo::outils {

namespace {
const QString OptionReprendre = QStringLiteral("--reprendre");

QString TexteIndisponible()
{
    return QStringLiteral(
        "La reprise des données d'une installation existante (tables Paradox) n'est pas disponible dans les "
        "Outils TAVO pour Windows : faites-la sous Linux (Outils --reprendre DOSSIER), sur le dossier des "
        "tables ou sur une copie de celui-ci, puis amenez le catalogue obtenu sur ce poste avec "
        "Outils --copier-catalogue.");
}
} // namespace

bool RepriseDemandee(const QStringList &arguments)
{
    return arguments.contains(OptionReprendre);
}

int ExecuterReprise(const QStringList &)
{
    tavo::EcrireErreur(TexteIndisponible());
    return tavo::SortieEntree;
}

} // namespace tavo::outils

void ReprendreDonneesInstallation(QWidget *)
{
    tavo::MessageErreur(tavo::outils::TexteIndisponible());
}
