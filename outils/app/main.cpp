// Outils: the palette of the suite, with its import window and the
// installation step.

#include "LigneCommandeOutils.h"
#include "FPalette.h"

#include "Interface.h"
#include "LigneCommande.h"
#include "ReglagesOutils.h"

#include <QApplication>

#include <stdexcept>

int main(int argc, char **argv)
{
    // The palette takes no argument: any argument asks for the command line,
    // which needs no display.
    if (argc > 1 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!tavo::PreparerAffichage(argc, argv))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Les outils T.A.V.O."));
    try {
        tavo::ChoisirRacineOutils();
    } catch (const std::exception &e) {
        tavo::EcrireErreur(QString::fromLocal8Bit(e.what()));
        return 1;
    }

    const QStringList arguments = app.arguments().mid(1);
    if (LigneCommandeOutilsDemandee(arguments))
        return ExecuterLigneCommandeOutils(arguments);

    tavo::InstallerMessagesGraphiques();
    TFMain palette;
    palette.show();
    return app.exec();
}
