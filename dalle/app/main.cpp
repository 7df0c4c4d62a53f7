// Dalle: pre-sizing of a floor of hollow-core slabs on two supports.

#include "F_Dalle.h"
#include "Interface.h"
#include "LigneCommande.h"
#include "LigneCommandeDalle.h"
#include "Messages.h"
#include "OutilDalle.h"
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
        // No window: the program's start-up, then the study. What the start-up
        // says (a damaged settings file) belongs to the calculation's messages.
        tavo::EnregistreurMessages demarrage;
        tavo::dalle::DemarrerDalle();
        tavo::dalle::EtudeDalle etude(tavo::dalle::ParametresDallesAlveolees());
        TFEditionDalle edition(etude);
        return tavo::dalle::CalculEnLigneDeCommande(cl, etude, edition, demarrage.textes());
    }
    tavo::InstallerMessagesGraphiques();
    TFDalle fenetre;
    TFEditionDalle edition(fenetre.etude());
    fenetre.definirOuvertureEtat([&] { edition.Apercu(&fenetre); });
    fenetre.show();
    return app.exec();
}
