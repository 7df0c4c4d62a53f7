// Portane: pre-sizing of a floor of wide slabs on two supports.

#include "F_PN.h"
#include "Interface.h"
#include "LigneCommande.h"
#include "LigneCommandeDalle.h"
#include "Messages.h"
#include "OutilPN.h"
#include "R_PN.h"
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
    app.setApplicationName(QStringLiteral("Portanes"));
    const tavo::LigneCommande cl(app.arguments().mid(1));
    try {
        tavo::ChoisirRacineOutils();
    } catch (const std::runtime_error &e) {
        tavo::EcrireErreur(QString::fromLocal8Bit(e.what()));
        return 1;
    }
    tavo::DefinirFichierAide(QString());
    if (cl.aide()) {
        tavo::EcrireSortie(tavo::dalle::UsageLigneCommande(QStringLiteral("Portane"), false));
        return tavo::SortieOk;
    }
    if (cl.calcul()) {
        // No window: the program's start-up, then the study. What the start-up
        // says (a damaged settings file) belongs to the calculation's messages.
        tavo::EnregistreurMessages demarrage;
        tavo::portane::DemarrerPortane();
        tavo::dalle::EtudeDalle etude(tavo::portane::ParametresPortanes());
        TFEditionPN edition(etude);
        return tavo::dalle::CalculEnLigneDeCommande(cl, etude, edition, demarrage.textes());
    }
    tavo::InstallerMessagesGraphiques();
    TFPN fenetre;
    TFEditionPN edition(fenetre.etude());
    fenetre.definirOuvertureEtat([&] { edition.Apercu(&fenetre); });
    fenetre.show();
    return app.exec();
}
