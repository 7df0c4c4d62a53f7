/*
 * Runs the takeover from the command line. It parses --reprendre DOSSIER and the optional
 * --remplacer, refuses any other argument, checks the folder, connects the catalogue and runs
 * RepriseDonnees::reprendre without a progress callback. The summary goes to standard output.
 * Tables left alone because they hold rows, and every refused table or row, are repeated on
 * standard error. The exit status comes from BilanReprise::codeSortie, except that argument and
 * folder errors return SortieEntree and a failed connection returns SortieBase.
 */
#include "LigneCommandeReprise.h"

#include "RepriseDonnees.h"

#include "Catalogue.h"
#include "LigneCommande.h"

namespace tavo::outils {

namespace {
const QString OptionReprendre = QStringLiteral("--reprendre");
const QString OptionRemplacer = QStringLiteral("--remplacer");
} // namespace

bool RepriseDemandee(const QStringList &arguments)
{
    // Only the presence of the flag is tested here; a missing folder value is reported by
    // ExecuterReprise.
    return arguments.contains(OptionReprendre);
}

int ExecuterReprise(const QStringList &arguments)
{
    QStringList reste = arguments;
    // removeAll drops every copy of --remplacer, so the flag may stand anywhere and may be
    // repeated.
    const bool remplacer = reste.removeAll(OptionRemplacer) > 0;
    const qsizetype position = reste.indexOf(OptionReprendre);
    // indexOf takes the first --reprendre, and a second copy stays in reste, where the loop below
    // refuses it. A value starting with -- is read as a missing folder, so a folder named that way
    // cannot be given.
    if (position < 0 || position + 1 >= reste.size() || reste.at(position + 1).startsWith(QLatin1String("--"))) {
        tavo::EcrireErreur(QStringLiteral("--reprendre attend une valeur : le dossier des tables de l'installation."));
        return tavo::SortieEntree;
    }
    // Once --remplacer is removed, only the flag and its value may remain: "--reprendre D x" stops
    // at x with SortieEntree.
    for (qsizetype i = 0; i < reste.size(); ++i) {
        if (i != position && i != position + 1) {
            tavo::EcrireErreur(QStringLiteral("Argument inattendu : « %1 » (--help pour l'aide).").arg(reste.at(i)));
            return tavo::SortieEntree;
        }
    }

    RepriseDonnees reprise;
    QString erreur;
    if (!reprise.examiner(reste.at(position + 1), &erreur)) {
        tavo::EcrireErreur(erreur);
        return tavo::SortieEntree;
    }
    if (!tavo::Catalogue::ConnecterCatalogue()) {
        tavo::EcrireErreur(tavo::Catalogue::derniereErreur());
        // A connection failure gives SortieBase rather than SortieEntree, so a script can tell a
        // bad folder from a catalogue fault.
        return tavo::SortieBase;
    }

    OptionsReprise options;
    options.remplacer = remplacer;
    BilanReprise bilan;
    reprise.reprendre(options, bilan);
    tavo::EcrireSortie(TexteBilan(bilan));

    // The count test leaves out quote tables marked LaisseeNonVide only because another table of
    // their group was full; the full tables are the ones named.
    QList<QPair<QString, int>> laissees;
    for (const BilanTable &t : bilan.tables)
        if (t.etat == BilanTable::Etat::LaisseeNonVide && t.lignesExistantes > 0)
            laissees << qMakePair(t.table, t.lignesExistantes);
    if (!laissees.isEmpty())
        tavo::EcrireErreur(QStringLiteral("Ces tables du catalogue contiennent déjà des lignes et ont été laissées "
                                          "telles quelles : %1. Relancez avec --remplacer pour les remplacer par "
                                          "celles du dossier.")
                               .arg(TexteTablesNonVides(laissees)));
    // Every refusal the report holds is said on standard error as well: a
    // script, or a user who only watches the errors, sees why the exit code
    // is not 0.
    for (const BilanTable &t : bilan.tables) {
        // Here the file is shown with its full path, whereas the summary shows only the file name.
        const QString tete = t.fichier.isEmpty() ? QStringLiteral("« %1 »").arg(t.table)
                                                 : QStringLiteral("« %1 » (%2)").arg(t.table, t.fichier);
        switch (t.etat) {
        case BilanTable::Etat::AbsenteDuCatalogue:
        case BilanTable::Etat::Refusee:
        case BilanTable::Etat::ErreurBase:
        case BilanTable::Etat::Interrompue:
            tavo::EcrireErreur(QStringLiteral("%1 : %2").arg(tete, t.message));
            break;
        case BilanTable::Etat::Reprise:
            // A table taken over with refused rows still makes codeSortie return 2, so it is named
            // here as well.
            if (t.lignesRefusees > 0)
                tavo::EcrireErreur(QStringLiteral("%1 : %2 ligne%3 refusée%3, voir le bilan.")
                                       .arg(tete)
                                       .arg(t.lignesRefusees)
                                       .arg(t.lignesRefusees > 1 ? QStringLiteral("s") : QString()));
            break;
        // Tables left non-empty were named above; a table absent from the folder, emptied with its
        // quotes or not handled is not repeated.
        default:
            break;
        }
    }
    // bilan.erreur is set when reprendre finds the catalogue disconnected before any table.
    if (!bilan.erreur.isEmpty())
        tavo::EcrireErreur(bilan.erreur);
    return bilan.codeSortie();
}

} // namespace tavo::outils
