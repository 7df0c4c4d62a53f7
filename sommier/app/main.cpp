// Sommier: pre-sizing of an industrial beam chosen from the catalogue.

#include "F_PI.h"
#include "LigneCommandePI.h"

#include "Interface.h"
#include "ReglagesOutils.h"

#include <QApplication>

#include <cstdio>
#include <stdexcept>

int main(int argc, char **argv)
{
    if (!tavo::PreparerAffichage(argc, argv))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Poutres Industrielles"));

    try {
        tavo::ChoisirRacineOutils();
    } catch (const std::runtime_error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    const QStringList arguments = app.arguments().mid(1);
    if (LigneCommandeDemandee(arguments))
        return ExecuterLigneCommande(arguments);

    tavo::InstallerMessagesGraphiques();
    TFPI fiche;
    fiche.show();
    return app.exec();
}
