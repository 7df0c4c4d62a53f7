// Chiffrage: price studies of beam-and-block floors.

#include "LigneCommandeDevis.h"

#include "LigneCommande.h"
#include "ReglagesOutils.h"

#include <QCoreApplication>

#include <cstdio>
#include <stdexcept>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Devis Planchers poutrelles Hourdis"));

    try {
        tavo::ChoisirRacineOutils();
    } catch (const std::runtime_error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    const QStringList arguments = app.arguments().mid(1);
    if (LigneCommandeDemandee(arguments))
        return ExecuterLigneCommande(arguments);

    tavo::EcrireErreur(QStringLiteral("La fenêtre de saisie des études de prix arrive avec la prochaine version : "
                                      "Chiffrage --help décrit le chiffrage en ligne de commande."));
    return 1;
}
