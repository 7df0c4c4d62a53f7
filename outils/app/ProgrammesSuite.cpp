/*
 * Knows the suite's programs and records where they are installed. A fixed list pairs each
 * executable name with its settings value, and EnregistrerInstallation walks that list against a
 * folder. For each program it checks that the executable is there, keeps a path already recorded
 * and writes the others, adding one French line per program to the report. The command line's
 * --installer prints that report and returns the status.
 */
#include "ProgrammesSuite.h"

#include "LigneCommande.h"
#include "Plateforme.h"
#include "ReglagesOutils.h"
#include "UConst.h"

#include <QDir>
#include <QFileInfo>

namespace tavo::outils {

const QList<ProgrammeSuite> &ProgrammesEnregistres()
{
    // The static list is built at the first call and then shared; its order is the order of the
    // report.
    static const QList<ProgrammeSuite> liste = {
        {QStringLiteral("jfl"), tavo::ValCheminPoutrelle}, {QStringLiteral("Chiffrage"), tavo::ValCheminDevis},
        {QStringLiteral("PoutreS"), tavo::ValCheminPS},    {QStringLiteral("Sommier"), tavo::ValCheminPI},
        {QStringLiteral("Dalle"), tavo::ValCheminDalle},   {QStringLiteral("Predalle"), tavo::ValCheminPredalle},
        {QStringLiteral("Outils"), tavo::ValCheminOutils},
    };
    return liste;
}

QString FichierProgramme(const QString &dossier, const QString &fichier)
{
    return QDir(dossier).filePath(tavo::NomFichierProgramme(fichier));
}

int EnregistrerInstallation(const QString &dossier, QStringList &compteRendu)
{
    compteRendu.clear();
    const QFileInfo d(dossier);
    // A blank or missing folder records nothing, and the report then holds only that line.
    if (dossier.trimmed().isEmpty() || !d.isDir()) {
        compteRendu << QStringLiteral("Le dossier « %1 » n'existe pas : aucun chemin n'a été enregistré.")
                           .arg(QDir::toNativeSeparators(dossier));
        return tavo::SortieEntree;
    }
    // The canonical path is absolute and free of links, so the paths recorded and shown do not
    // depend on how the folder was typed.
    const QString racine = d.canonicalFilePath();
    compteRendu << QStringLiteral("Programmes de %1 :").arg(QDir::toNativeSeparators(racine));
    int code = tavo::SortieOk;
    for (const ProgrammeSuite &p : ProgrammesEnregistres()) {
        const QFileInfo f(FichierProgramme(racine, p.fichier));
        // A file that cannot be executed counts as absent.
        if (!f.isFile() || !f.isExecutable()) {
            compteRendu << QStringLiteral("  %1 : absent").arg(p.fichier);
            continue;
        }
        // The same path a program records at its first start.
        const QString chemin = QDir::toNativeSeparators(f.canonicalFilePath());
        // A value already present is never overwritten, even when it names another folder; the
        // current path is read only to show it.
        if (tavo::ValeurOutilsExiste(p.valeurChemin)) {
            QString actuel;
            tavo::LireCheminOutil(p.valeurChemin, actuel);
            compteRendu
                << QStringLiteral("  %1 : %2 déjà enregistré, conservé (%3)").arg(p.fichier, p.valeurChemin, actuel);
            continue;
        }
        if (tavo::EcrireCheminOutils(p.valeurChemin, chemin)) {
            compteRendu << QStringLiteral("  %1 : %2 enregistré (%3)").arg(p.fichier, p.valeurChemin, chemin);
        } else {
            compteRendu << QStringLiteral("  %1 : %2 non enregistré (%3)")
                               .arg(p.fichier, p.valeurChemin, tavo::DerniereErreurReglages());
            // One refused write makes the status SortieBase, but the loop goes on with the other
            // programs.
            code = tavo::SortieBase;
        }
    }
    return code;
}

} // namespace tavo::outils
