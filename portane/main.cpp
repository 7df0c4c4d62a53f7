// Portane: pre-sizing of a floor of wide slabs on two supports.

#include "CalculEnLigne.h"
#include "F_PN.h"
#include "Interface.h"
#include "LigneCommande.h"
#include "Messages.h"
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
        // What the windows say while they are created (a damaged settings
        // file) belongs to the calculation's messages.
        tavo::EnregistreurMessages creation;
        TFPN fenetre;
        TFEditionPN edition(&fenetre);
        return tavo::dalle::CalculEnLigneDeCommande(cl, fenetre, edition, creation.textes());
    }
    tavo::InstallerMessagesGraphiques();
    TFPN fenetre;
    TFEditionPN edition(&fenetre);
    fenetre.show();
    return app.exec();
}
