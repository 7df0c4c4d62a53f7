// PoutreS: the two stock beams under a structure drawn by the user.

#include "F_PS.h"
#include "LigneCommandePS.h"

#include "Interface.h"
#include "ReglagesOutils.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (!tavo::PreparerAffichage(argc, argv))
        return 2;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PoutreS"));
    QApplication::setApplicationDisplayName(QStringLiteral("Poutres de Stock"));
    tavo::ChoisirRacineOutils();

    const QStringList arguments = app.arguments().mid(1);
    if (LigneCommandeDemandee(arguments))
        return ExecuterLigneCommande(arguments);

    tavo::InstallerMessagesGraphiques();
    TFPS fiche;
    fiche.show();
    return app.exec();
}
