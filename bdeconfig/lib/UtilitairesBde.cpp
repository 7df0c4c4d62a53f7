/*
 * Work of the three utilities, each with its own log under LogFolder: UpdateBdeNetDir sets the
 * Paradox driver's NET DIR and applies every Paradox alias again, ImporterAlias sets aliases from
 * the [ALIAS] section of an INI file, and ExporterAlias writes the Paradox aliases into that
 * section. The first two open the user's moteur.ini locked, change it and save it, returning how
 * many aliases failed; the export only reads it. The usage texts come last.
 */
#include "UtilitairesBde.h"

#include "BdeOutils.h"
#include "DossierConfig.h"
#include "LigneCommande.h"
#include "MoteurConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavo::bde {

namespace {
const QString SectionIni = QStringLiteral("ALIAS");

TTrace2Log journal(const QString &nom)
{
    TTrace2Log log;
    // LogFolder may raise ErreurJournal, so a log that cannot be placed stops the utility before
    // the configuration is opened.
    log.NomFichier = LogFolder() + u'/' + nom;
    return log;
}
} // namespace

QString DossierReseauParDefaut()
{
    QString dossier;
    // TavoNetDir wins when it can be read, even if empty; otherwise, with nothing set, the folder
    // is /var/lib/tavo-outils/TAVO_Applications/NetDir.
    if (ReadNetDir(dossier))
        return dossier;
    return CommonFilesFolder() + QStringLiteral("/TAVO_Applications/NetDir");
}

int UpdateBdeNetDir(const QString &valeur)
{
    const TTrace2Log log = journal(QStringLiteral("MajNetDir.Log"));
    MoteurBde moteur(FichierMoteur());
    moteur.ouvrir();

    // The keyword is matched without regard to case: "defaut_tavo" also gives the default folder,
    // any other value is used as typed.
    const QString dossier
        = valeur.compare(QStringLiteral("DEFAUT_TAVO"), Qt::CaseInsensitive) != 0 ? valeur : DossierReseauParDefaut();
    log.LogLine(QStringLiteral("Update_BDENetDir  ==> ") + dossier);

    int echecs = 0;
    // An empty folder changes nothing, but the configuration is still saved below.
    if (!dossier.isEmpty()) {
        // Created before any change, so a folder that cannot be made raises with SortieBdeEntree
        // and nothing is saved.
        if (!QDir().mkpath(dossier))
            throw ErreurBde(QStringLiteral("Le dossier « %1 » ne peut pas être créé.").arg(dossier), SortieBdeEntree);

        QString noms;
        for (const QString &alias : moteur.aliases())
            noms += alias + QStringLiteral("\r\n");
        log.LogLine(QStringLiteral("Liste alias Deb ------\r\n") + noms);
        log.LogLine(QStringLiteral("Liste alias fin ------"));

        // The Paradox aliases are collected before the driver changes, then
        // applied again one by one so that none is lost.
        QStringList anterieurs;
        ListParadoxAliases(&moteur, &anterieurs);
        moteur.modifierDriver(QStringLiteral("PARADOX"), {QStringLiteral("NET DIR=") + dossier});
        for (const QString &entree : anterieurs) {
            const qsizetype egal = entree.indexOf(u'=');
            const QString nom = entree.left(egal), chemin = entree.mid(egal + 1);
            // A failed alias is counted and the others go on; the count becomes the return value.
            if (!UpdateAlias(moteur, nom, chemin, log))
                ++echecs;
            // Logged for each alias, whether it succeeded or not.
            log.LogLine(QStringLiteral("Ajout Alias antérieur ") + nom + QStringLiteral("  ") + chemin);
        }
    }
    // Save and release come only after every alias; an exception raised earlier skips both.
    moteur.enregistrer();
    moteur.liberer();
    return echecs;
}

int ImporterAlias(const QString &fichier)
{
    const TTrace2Log log = journal(QStringLiteral("Load_StdAliasFromINI.Log"));
    log.LogLine(QStringLiteral("Load_StdAliasFromINI == > ") + log.NomFichier);
    log.LogLine(QStringLiteral("AnIniFile = ") + fichier);
    // Checked before the configuration is opened, so a missing or empty file name takes no lock.
    if (fichier.isEmpty() || !QFileInfo::exists(fichier)) {
        const QString message
            = QStringLiteral("Le fichier INI ") + u'"' + fichier + u'"' + QStringLiteral(" n'existe pas");
        log.LogLine(message);
        throw ErreurBde(message, SortieBdeEntree);
    }
    try {
        MoteurBde moteur(FichierMoteur());
        moteur.ouvrir();
        // A pipe is left to the configuration's reader, which refuses it:
        // opening it here would wait for a writer that never comes.
        const QFileInfo fi(fichier);
        QFile f(fichier);
        // Only a missing path, a plain file or a folder is opened, which gives a readable error
        // text; any other kind is left to charger.
        if ((!fi.exists() || fi.isFile() || fi.isDir()) && !f.open(QIODevice::ReadOnly))
            throw ErreurBde(
                QStringLiteral("Le fichier INI « %1 » ne peut pas être lu : %2").arg(fichier, TexteErreurFichier(f)),
                SortieBdeEntree);
        f.close();
        MoteurConfig ini;
        QString raison;
        if (!ini.charger(fichier, &raison))
            throw ErreurBde(QStringLiteral("Le fichier INI « %1 » est illisible.").arg(fichier)
                                + (raison.isEmpty() ? QString() : QLatin1Char('\n') + raison),
                            SortieBdeEntree);
        // Each entry is an alias name and its path, e.g. "Site 1=/srv/Nouveaux/1".
        const ParametresMoteur entrees = ini.parametres(SectionIni);
        log.LogLine(QStringLiteral(".  Nombre d'Alias = ") + QString::number(entrees.size()));
        int echecs = 0;
        for (const auto &[nom, chemin] : entrees)
            if (!UpdateAlias(moteur, nom, chemin, log))
                ++echecs;
        // Saved even when some aliases failed, so the others are kept.
        moteur.enregistrer();
        return echecs;
    } catch (const ErreurJournal &) {
        throw;
    } catch (const ErreurBde &e) {
        log.LogLine(QStringLiteral("Erreur ") + e.message());
        throw;
    }
}

void ExporterAlias(const QString &fichier)
{
    const TTrace2Log log = journal(QStringLiteral("Save_StdAliasToINI.Log"));
    log.LogLine(QStringLiteral("Save_StdAliasToINI == > ") + log.NomFichier);
    log.LogLine(QStringLiteral("AnIniFile = ") + fichier);

    QStringList liste;
    bool liste_ok = false;
    {
        MoteurBde moteur(FichierMoteur());
        // Read-only and unlocked; the context ends with the block, before the INI file is touched.
        moteur.ouvrirEnLecture();
        liste_ok = ListParadoxAliases(&moteur, &liste);
    }
    log.LogLine(QStringLiteral(".  Nombre d'Alias = ") + QString::number(liste.size()));
    // With no Paradox alias the function returns without requiring a file name and without writing
    // anything.
    if (!liste_ok || liste.isEmpty())
        return;

    if (fichier.isEmpty())
        throw ErreurBde(QStringLiteral("Aucun fichier INI n'est indiqué : ExportBde.exe INI=FichierINI"),
                        SortieBdeEntree);
    // The file keeps its other sections and entries; an entry of the same name
    // is replaced. Locked so that two exports into one file lose nothing.
    const QString message = QStringLiteral("Le fichier INI « %1 » ne peut pas être écrit.").arg(fichier);
    // The same lock kind as the configuration, taken on the INI file itself for the
    // read-change-write below.
    VerrouMoteur verrou(fichier);
    if (!verrou.acquis())
        throw ErreurBde(verrou.erreur(), SortieBdeEntree);
    MoteurConfig ini;
    if (!ini.charger(fichier))
        throw ErreurBde(message, SortieBdeEntree);
    for (const QString &entree : liste) {
        const qsizetype egal = entree.indexOf(u'=');
        // An entry of the same name is replaced: "Site 1=/srv/x" sets key "Site 1" to "/srv/x" in
        // [ALIAS].
        ini.definir(SectionIni, entree.left(egal), entree.mid(egal + 1));
    }
    if (!ini.enregistrer(fichier))
        throw ErreurBde(message, SortieBdeEntree);
}

QString UsageReseauBde()
{
    return QStringList{
        QStringLiteral("Utilisation de ReseauBde : "),
        QStringLiteral("ReseauBde.exe  [PATH=CheminNetDir]"),
        QStringLiteral(".   Si PATH=DEFAUT_TAVO, alors le chemin est celui de : "),
        QStringLiteral(".   ") + u'"' + DossierReseauParDefaut() + u'"' + u' ',
        QStringLiteral(".   Sinon le chemin est entièrement défini par CheminNetDir. "),
        QStringLiteral(". ReseauBde.exe : Affichage de l'aide "),
    }
        .join(u'\n');
}

QString UsageImportBde()
{
    return QStringList{
        QStringLiteral("Utilisation de ImportBde : "),
        QStringLiteral(". ImportBde.exe  [INI=FichierINI]"),
        QStringLiteral(".   Si INI=NoString, alors traitement impossible. "),
        QStringLiteral(". ImportBde.exe : Affichage de l'aide "),
    }
        .join(u'\n');
}

QString UsageExportBde()
{
    return QStringList{
        QStringLiteral("Utilisation de ExportBde : "),
        QStringLiteral(". ExportBde.exe  [INI=FichierINI]"),
        QStringLiteral(".   Si INI=NoString, alors traitement impossible. "),
        QStringLiteral(". ExportBde.exe : Affichage de l'aide "),
    }
        .join(u'\n');
}

} // namespace tavo::bde
