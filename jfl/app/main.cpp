// jfl: predimensioning of beam-and-block floors, on stock and off stock.

#include "F_JFL.h"
#include "LigneCommandeJFL.h"
#include "TextesJFL.h"

#include "Interface.h"
#include "ReglagesOutils.h"

#include <QApplication>

using namespace tavo::jfl;

int main(int argc, char **argv)
{
    if (!tavo::PreparerAffichage(argc, argv))
        return 1;
    QApplication app(argc, argv);
    app.setApplicationName(TextesJFL::TitreProgramme);
    tavo::ChoisirRacineOutils();
    // The help file name is cleared before the windows are created; the main
    // window sets it at its creation.
    tavo::DefinirFichierAide(QString());

    const QStringList arguments = app.arguments().mid(1);
    if (LigneCommandeDemandee(arguments))
        return ExecuterLigneCommande(arguments);

    tavo::InstallerMessagesGraphiques();
    TFPlancherPoutrelle fiche;
    fiche.show();
    return app.exec();
}
