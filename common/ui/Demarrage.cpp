#include "Demarrage.h"

#include "Interface.h"
#include "Lancement.h"
#include "LigneCommande.h"
#include "ReglagesOutils.h"

#include <clocale>
#include <exception>

namespace tavo {

int DemarrerProgramme(int argc, char **argv, const DescriptionProgramme &programme)
{
    if (VersionDemandee(argc, argv)) {
        EcrireVersion(argv[0]);
        return 0;
    }
    PreparerDossierExecution();
    bool sansAffichage = programme.argumentsSansAffichage && argc > 1;
    for (int i = 1; i < argc; ++i)
        if (programme.optionsSansAffichage.contains(QString::fromLocal8Bit(argv[i])))
            sansAffichage = true;
    if (sansAffichage && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's English warnings never reach the user as they are (a terminal, the
    // log of a desktop session).
    InstallerAvertissementsFrancais();
    if (!PreparerAffichage(argc, argv))
        return programme.sortieSansAffichage;

    QApplication app(argc, argv);
    // The C library converts numbers with a point; the user's separator comes
    // from the Qt locale (Qt's own advice on Unix).
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(programme.nom);
    if (!programme.nomAffiche.isEmpty())
        QApplication::setApplicationDisplayName(programme.nomAffiche);
    try {
        ChoisirRacineOutils();
    } catch (const std::exception &e) {
        EcrireErreur(QString::fromLocal8Bit(e.what()));
        return 1;
    }
    // The help file name is cleared before the windows are created; the main
    // window sets it at its creation.
    DefinirFichierAide(QString());

    const QStringList arguments = app.arguments().mid(1);
    const bool ligneCommande = programme.ligneCommandeDemandee ? programme.ligneCommandeDemandee(arguments) : [&] {
        const LigneCommande lc(arguments);
        return lc.aide() || lc.calcul();
    }();
    if (ligneCommande) {
        PreparerConsole();
        return programme.ligneCommande(arguments);
    }

    LibererConsoleInutile();
    InstallerMessagesGraphiques();
    return programme.fenetre();
}

} // namespace tavo
