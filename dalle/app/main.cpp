// Dalle: pre-sizing of a floor of hollow-core slabs on two supports.

#include "CalculEnLigne.h"
#include "F_Dalle.h"
#include "Interface.h"
#include "LigneCommande.h"
#include "Messages.h"
#include "R_Dalle.h"
#include "ReglagesOutils.h"

#include <QApplication>

#include <clocale>

#include <stdexcept>

int main(int argc, char **argv)
{
    if (!tavo::PreparerAffichage(argc, argv))
        return 1;
    QApplication app(argc, argv);
    // The C library converts numbers with a point; the user's separator comes
    // from the Qt locale (Qt's own advice on Unix).
    std::setlocale(LC_NUMERIC, "C");
    app.setApplicationName(QStringLiteral("Dalles Alvéolées"));
    const tavo::LigneCommande cl(app.arguments().mid(1));
    try {
        tavo::ChoisirRacineOutils();
    } catch (const std::runtime_error &e) {
        tavo::EcrireErreur(QString::fromLocal8Bit(e.what()));
        return 1;
    }
    tavo::DefinirFichierAide(QString());
    if (cl.aide()) {
        tavo::EcrireSortie(tavo::dalle::UsageLigneCommande(QStringLiteral("Dalle"), true));
        return tavo::SortieOk;
    }
    if (cl.calcul()) {
        // What the windows say while they are created (a damaged settings
        // file) belongs to the calculation's messages.
        tavo::EnregistreurMessages creation;
        TFDalle fenetre;
        TFEditionDalle edition(&fenetre);
        return tavo::dalle::CalculEnLigneDeCommande(cl, fenetre, edition, creation.textes());
    }
    tavo::InstallerMessagesGraphiques();
    TFDalle fenetre;
    TFEditionDalle edition(&fenetre);
    fenetre.show();
    return app.exec();
}
