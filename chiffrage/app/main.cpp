// Chiffrage: price studies of beam-and-block floors.

#include "F_Devis.h"
#include "LigneCommandeDevis.h"
#include "R_Devis.h"

#include "Interface.h"
#include "LigneCommande.h"
#include "ReglagesOutils.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <stdexcept>

int main(int argc, char **argv)
{
    // A stored quote printed or written from the command line needs no display.
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--devis") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!tavo::PreparerAffichage(argc, argv))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Devis Planchers poutrelles Hourdis"));

    try {
        tavo::ChoisirRacineOutils();
    } catch (const std::runtime_error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // The help file name is cleared before the windows are created; the main
    // window sets it at its creation.
    tavo::DefinirFichierAide(QString());

    const QStringList arguments = app.arguments().mid(1);
    if (LigneCommandeDemandee(arguments)) {
        InstallerEcrivainPdfDevis(&tavo::chiffrage::EcrirePdfDevis);
        return ExecuterLigneCommande(arguments);
    }

    tavo::InstallerMessagesGraphiques();
    TFDevis fiche;
    fiche.show();
    return app.exec();
}
