/*
 * Entry point shared by the utilities: it prepares the console, answers a version request, prints
 * the usage (and shows it in a message box when one can be seen) when no argument or only --help
 * is given, and otherwise runs the work function inside a QCoreApplication. An ErreurBde raised by
 * that work becomes its French message on standard error and its own exit code.
 */
#include "UtilitairesBde.h"

#include "BdeOutils.h"
#include "Interface.h"
#include "Lancement.h"
#include "LigneCommande.h"
#include "Messages.h"
#include "Plateforme.h"

#include <QApplication>
#include <QCoreApplication>

namespace tavo::bde {

namespace {
// A message box is shown only where someone can see it.
bool affichagePresent()
{
    const QString plateforme = qEnvironmentVariable("QT_QPA_PLATFORM");
    // Qt platforms "offscreen" and "minimal" draw nothing visible, so no message box is shown
    // under them.
    if (plateforme.startsWith(QStringLiteral("offscreen")) || plateforme.startsWith(QStringLiteral("minimal")))
        return false;
    return AffichageDisponible();
}
} // namespace

int ExecuterUtilitaire(int argc, char **argv, const QString &nom, const std::function<QString()> &usage,
                       const std::function<int()> &travail)
{
    PreparerConsole();
    if (VersionDemandee(argc, argv)) {
        EcrireVersion(argv[0]);
        return SortieBdeOk;
    }
    PreparerDossierExecution();
    // --help alone prints the usage, as running the utility without argument does.
    const bool aide = argc == 2 && (QByteArray(argv[1]) == "--help" || QByteArray(argv[1]) == "-h");
    if (argc <= 1 || aide) {
        const QString texte = usage();
        EcrireSortie(texte);
        // The box appears only when the program was run without any argument, and the usage is
        // printed in both cases.
        if (!aide && affichagePresent()) {
            QApplication app(argc, argv);
            app.setApplicationName(nom);
            InstallerMessagesGraphiques();
            MessageInformation(texte);
        }
        return SortieBdeOk;
    }
    // The application must exist before travail, since GetCommandLineValue reads
    // QCoreApplication::arguments.
    QCoreApplication app(argc, argv);
    app.setApplicationName(nom);
    try {
        return travail();
    } catch (const ErreurBde &e) {
        EcrireErreur(e.message());
        return e.code();
    }
}

} // namespace tavo::bde
