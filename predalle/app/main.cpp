// Predalle: pre-sizing of floors on prédalles.

#include "F_PRED.h"
#include "LigneCommandePred.h"
#include "TextesPred.h"

#include "Interface.h"
#include "ReglagesOutils.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (!tavo::PreparerAffichage(argc, argv))
        return 1;
    QApplication app(argc, argv);
    app.setApplicationName(tavo::predalle::TextesPred::TitreProgramme);
    tavo::ChoisirRacineOutils();

    const QStringList arguments = app.arguments().mid(1);
    if (LigneCommandeDemandee(arguments))
        return ExecuterLigneCommande(arguments);

    tavo::InstallerMessagesGraphiques();
    TFPredalle fiche;
    if (fiche.doitQuitter())
        return 0;
    fiche.show();
    return app.exec();
}
