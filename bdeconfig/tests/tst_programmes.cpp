// ReseauBde, ImportBde and ExportBde run as an administrator runs them: usage,
// exit codes, messages, several at once, and the move of the catalogue alias
// from one machine to another, used afterwards by a tool.
#include "BdeOutils.h"
#include "Catalogue.h"
#include "MoteurConfig.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tavo;
using namespace tavo::bde;

namespace {

// Outcome of one utility run. code stays -1 and both texts stay empty when the process did not
// finish in time or did not exit normally, so a comparison against a real exit code then fails.
struct Resultat {
    int code = -1;
    QString sortie;
    QString erreur;
};

// Writes contenu to fichier, creating its parent folders first and truncating any previous
// content. If the open fails, QVERIFY returns from this helper and marks the running test as
// failed.
void ecrire(const QString &fichier, const QByteArray &contenu)
{
    QDir().mkpath(QFileInfo(fichier).absolutePath());
    QFile f(fichier);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
}

} // namespace

// Each test function gets a fresh case folder under TAVO_CONFIG_DIR, made in init and removed in
// cleanup. Every simulated machine is a subfolder of it, so separate test functions do not share
// files.
class TestProgrammes : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_cas;
    // Path of nom inside the current case folder. It is usable only between init and cleanup,
    // while m_cas is set.
    QString dossier(const QString &nom) const { return m_cas->path() + u'/' + nom; }

    // A "machine": its configuration folder, machine-wide folder and temporary folder.
    QProcessEnvironment machine(const QString &nom) const
    {
        // Starts from this process's own environment so everything else the programs need is kept,
        // then redirects three folders into the case. For example, machine("poste") gives
        // <case>/poste/config, <case>/poste/machine and <case>/poste/tmp.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVO_CONFIG_DIR"), dossier(nom + QStringLiteral("/config")));
        env.insert(QStringLiteral("TAVO_CONFIG_MACHINE_DIR"), dossier(nom + QStringLiteral("/machine")));
        env.insert(QStringLiteral("TMPDIR"), dossier(nom + QStringLiteral("/tmp")));
        return env;
    }
    // The user's moteur.ini of that machine, inside its config folder.
    QString moteurDe(const QString &nom) const { return dossier(nom + QStringLiteral("/config/moteur.ini")); }
    QString journalDe(const QString &nom, const QString &log) const
    {
        // With an empty log name this is the log folder itself, which is how the first-run test
        // checks that the folder was made.
        return dossier(nom + QStringLiteral("/config/journaux/")) + log;
    }

    static QProcess *lancer(const QString &programme, const QStringList &arguments, const QProcessEnvironment &env)
    {
        // The process is started but not awaited, so several can run at once. The caller owns it
        // and must hand it to attendre, which deletes it.
        auto *p = new QProcess;
        p->setProcessEnvironment(env);
        p->start(test::DossierProgrammes() + u'/' + programme, arguments);
        return p;
    }
    static Resultat attendre(QProcess *p)
    {
        // Taking ownership deletes the process on every return path, including the timeout one.
        std::unique_ptr<QProcess> garde(p);
        Resultat r;
        // Waits up to 60 seconds. A timeout or a crash leaves the default Resultat with code -1.
        if (!p->waitForFinished(60000) || p->exitStatus() != QProcess::NormalExit)
            return r;
        r.code = p->exitCode();
        // Output is read as UTF-8 once the process has ended, so the French messages compare
        // exactly.
        r.sortie = QString::fromUtf8(p->readAllStandardOutput());
        r.erreur = QString::fromUtf8(p->readAllStandardError());
        return r;
    }
    static Resultat executer(const QString &programme, const QStringList &arguments, const QProcessEnvironment &env)
    {
        return attendre(lancer(programme, arguments, env));
    }
    // A tool of the machine computes a floor from its catalogue.
    static bool outilTrouveUneSolution(const QProcessEnvironment &env)
    {
        // A successful run needs exit code 0 and a JSON object on standard output whose "solution"
        // member is itself an object. On failure, the stream that explains it is logged.
        const Resultat r
            = executer(QStringLiteral("jfl"),
                       {"--calcul", "--portee", "4.50", "--g", "150", "--q", "250", "--largeur", "50", "--json"}, env);
        if (r.code != 0) {
            qWarning("%s", qPrintable(r.erreur));
            return false;
        }
        const QJsonObject json = QJsonDocument::fromJson(r.sortie.toUtf8()).object();
        if (!json.value(QStringLiteral("solution")).isObject()) {
            qWarning("%s", qPrintable(r.sortie));
            return false;
        }
        return true;
    }

private slots:
    void init()
    {
        // Refuses to run unless the inherited TAVO_CONFIG_DIR contains "test", so case folders are
        // only made below such a folder.
        const QString base = qEnvironmentVariable("TAVO_CONFIG_DIR");
        QVERIFY(base.contains(QStringLiteral("test")));
        QDir().mkpath(base);
        // The XXXXXX suffix makes QTemporaryDir choose a unique name. The folder and its content
        // go away when m_cas is reset in cleanup.
        m_cas = std::make_unique<QTemporaryDir>(base + QStringLiteral("/cas-XXXXXX"));
        QVERIFY(m_cas->isValid());
    }
    void cleanup() { m_cas.reset(); }

    void usageSansArgument_data()
    {
        // attendu holds the exact help lines. An "@" in them stands for the machine folder and is
        // replaced in the test.
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QStringList>("attendu");
        QTest::newRow("ReseauBde") << "ReseauBde"
                                   << QStringList{"Utilisation de ReseauBde : ",
                                                  "ReseauBde.exe  [PATH=CheminNetDir]",
                                                  ".   Si PATH=DEFAUT_TAVO, alors le chemin est celui de : ",
                                                  ".   \"@/machine/partage/TAVO_Applications/NetDir\" ",
                                                  ".   Sinon le chemin est entièrement défini par CheminNetDir. ",
                                                  ". ReseauBde.exe : Affichage de l'aide "};
        QTest::newRow("ImportBde") << "ImportBde"
                                   << QStringList{"Utilisation de ImportBde : ", ". ImportBde.exe  [INI=FichierINI]",
                                                  ".   Si INI=NoString, alors traitement impossible. ",
                                                  ". ImportBde.exe : Affichage de l'aide "};
        QTest::newRow("ExportBde") << "ExportBde"
                                   << QStringList{"Utilisation de ExportBde : ", ". ExportBde.exe  [INI=FichierINI]",
                                                  ".   Si INI=NoString, alors traitement impossible. ",
                                                  ". ExportBde.exe : Affichage de l'aide "};
    }
    void usageSansArgument()
    {
        QFETCH(QString, programme);
        QFETCH(QStringList, attendu);
        // This makes the default NetDir line name
        // <case>/poste/machine/partage/TAVO_Applications/NetDir for this machine.
        attendu.replaceInStrings(QStringLiteral("@"), dossier(QStringLiteral("poste")));
        const Resultat r = executer(programme, {}, machine(QStringLiteral("poste")));
        QCOMPARE(r.code, 0);
        // The lines are joined with newlines and the output must end with one, so any extra or
        // missing character fails the comparison.
        QCOMPARE(r.sortie, attendu.join(u'\n') + u'\n');
        QVERIFY(r.erreur.isEmpty());
        // Showing help must leave no trace: neither moteur.ini nor the log folder may appear.
        QVERIFY(!QFileInfo::exists(moteurDe(QStringLiteral("poste"))));
        QVERIFY(!QFileInfo::exists(dossier(QStringLiteral("poste/config/journaux"))));
    }

    void erreursSurLaSortieDErreur()
    {
        const QProcessEnvironment env = machine(QStringLiteral("poste"));
        // A plain file named "fichier". No folder below it can be created, which later makes
        // NetDir and the log folder fail.
        ecrire(dossier(QStringLiteral("fichier")), "x");

        // A missing INI file fails with SortieBdeEntree, yet the run's log file is still created.
        Resultat r = executer(QStringLiteral("ImportBde"), {"INI=" + dossier("absent.ini")}, env);
        QCOMPARE(r.code, int(SortieBdeEntree));
        QCOMPARE(r.erreur.trimmed(), "Le fichier INI \"" + dossier("absent.ini") + "\" n'existe pas");
        QVERIFY(QFileInfo::exists(journalDe(QStringLiteral("poste"), QStringLiteral("Load_StdAliasFromINI.Log"))));

        // an alias the configuration cannot hold: the others are imported (beside the
        // catalogue's alias a first configuration starts from), the run is not a success
        ecrire(dossier("lot.ini"), "[ALIAS]\nBon=/srv/Bon\nCassé]=/srv/x\n");
        // The malformed key "Cassé]" makes the run fail while Bon is still imported. The error
        // text must name the log to consult.
        r = executer(QStringLiteral("ImportBde"), {"INI=" + dossier("lot.ini")}, env);
        QCOMPARE(r.code, int(SortieBdeEntree));
        QVERIFY2(r.erreur.contains(journalDe(QStringLiteral("poste"), QStringLiteral("Load_StdAliasFromINI.Log"))),
                 qPrintable(r.erreur));
        {
            MoteurConfig c;
            QVERIFY(c.charger(moteurDe(QStringLiteral("poste"))));
            // The order is checked too: DataOutils first, Bon after it, and no entry for the
            // malformed key.
            QCOMPARE(c.aliases(), (QStringList{"DataOutils", "Bon"}));
        }
        // Removed so the ReseauBde step starts with no moteur.ini and can show that a failed
        // folder writes none.
        QFile::remove(moteurDe(QStringLiteral("poste")));

        r = executer(QStringLiteral("ReseauBde"), {"PATH=" + dossier("fichier/NetDir")}, env);
        QCOMPARE(r.code, int(SortieBdeEntree));
        QCOMPARE(r.erreur.trimmed(), "Le dossier « " + dossier("fichier/NetDir") + " » ne peut pas être créé.");
        QVERIFY(!QFileInfo::exists(moteurDe(QStringLiteral("poste"))));

        // a log folder that cannot be created
        QProcessEnvironment sansJournal = env;
        // TAVO_CONFIG_DIR now points at the plain file, so the journaux folder below it cannot be
        // made and the run stops with SortieBdeJournal.
        sansJournal.insert(QStringLiteral("TAVO_CONFIG_DIR"), dossier(QStringLiteral("fichier")));
        r = executer(QStringLiteral("ExportBde"), {"INI=" + dossier("a.ini")}, sansJournal);
        QCOMPARE(r.code, int(SortieBdeJournal));
        QVERIFY2(r.erreur.contains(QStringLiteral("ne peut pas être créé")), qPrintable(r.erreur));

        // an unreadable engine configuration
        QDir().mkpath(moteurDe(QStringLiteral("poste")));
        r = executer(QStringLiteral("ExportBde"), {"INI=" + dossier("a.ini")}, env);
        QCOMPARE(r.code, int(SortieBdeMoteur));
        QVERIFY2(r.erreur.contains(QStringLiteral("La configuration du moteur de base de données")),
                 qPrintable(r.erreur));
        QVERIFY(!QFileInfo::exists(dossier("a.ini")));
    }

    // Each utility run on a new workstation (no moteur.ini of the user yet),
    // with or without the workstation's moteur.ini: the tools still open their
    // catalogue afterwards, through the workstation's alias when there is one.
    void outilsApresUnPremierLancement_data()
    {
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QString>("argument"); // "@": the case folder
        QTest::addColumn<bool>("fichierDuPoste");
        // Two passes of four rows, with and without the workstation file. Each pass runs each
        // utility once, plus ReseauBde with an empty PATH.
        for (const bool poste : {true, false}) {
            const char *suffixe = poste ? ", fichier du poste" : ", poste neuf";
            QTest::addRow("ReseauBde%s", suffixe) << "ReseauBde"
                                                  << "PATH=@/NetDir" << poste;
            QTest::addRow("ReseauBde vide%s", suffixe) << "ReseauBde"
                                                       << "PATH=" << poste;
            QTest::addRow("ImportBde%s", suffixe) << "ImportBde"
                                                  << "INI=@/Autres.ini" << poste;
            QTest::addRow("ExportBde%s", suffixe) << "ExportBde"
                                                  << "INI=@/Export.ini" << poste;
        }
    }
    void outilsApresUnPremierLancement()
    {
        QFETCH(QString, programme);
        QFETCH(QString, argument);
        QFETCH(bool, fichierDuPoste);
        // Every row ends by running jfl, so without it the row is skipped rather than failed.
        if (!QFileInfo::exists(test::DossierProgrammes() + QStringLiteral("/jfl")))
            QSKIP("jfl is not built");
        const QString bureau = dossier(QStringLiteral("Bureau/Catalogue"));
        // The workstation case gets a demo catalogue in Bureau/Catalogue and a machine-wide
        // moteur.ini whose DataOutils alias points at it. The new-workstation case has neither.
        if (fichierDuPoste) {
            QDir().mkpath(bureau);
            QString err;
            QVERIFY2(Catalogue::creerCatalogueDemo(bureau + u'/' + Catalogue::NomFichier(), &err), qPrintable(err));
            ecrire(dossier(QStringLiteral("poste/machine/moteur.ini")),
                   QStringLiteral("[ALIAS DataOutils]\nDEFAULT DRIVER=PARADOX\nPATH=%1\n").arg(bureau).toUtf8());
        }
        // Autres.ini is written in every row, though only the ImportBde rows name it.
        ecrire(dossier(QStringLiteral("Autres.ini")), "[ALIAS]\nArchives=/srv/Archives\n");
        const QProcessEnvironment env = machine(QStringLiteral("poste"));
        // Paths in the argument are given relative to the case folder through "@".
        const Resultat r = executer(programme, {argument.replace(u'@', m_cas->path())}, env);
        QVERIFY2(r.code == 0, qPrintable(r.erreur));

        QVERIFY(outilTrouveUneSolution(env));
        // the file the tools read: the user's, else the workstation's
        const QString utilisateur = moteurDe(QStringLiteral("poste"));
        MoteurConfig lu;
        // Whichever file exists is checked, so when the utility wrote no user file, the
        // workstation file must still supply the alias.
        QVERIFY(lu.charger(QFileInfo::exists(utilisateur) ? utilisateur
                                                          : dossier(QStringLiteral("poste/machine/moteur.ini"))));
        // DataOutils points at the workstation catalogue when one was set up. Otherwise it points
        // at a folder in the user's config made on first use.
        QCOMPARE(lu.parametreAlias(QStringLiteral("DataOutils"), QStringLiteral("PATH")),
                 fichierDuPoste ? bureau : dossier(QStringLiteral("poste/config/DataOutils")));
        // the workstation's catalogue served: no default one was made for the user
        QCOMPARE(QFileInfo::exists(dossier(QStringLiteral("poste/config/DataOutils"))), !fichierDuPoste);
        QVERIFY(!QFileInfo::exists(dossier(QStringLiteral("poste/tmp/Tavo")))); // logs are the user's own
        QVERIFY(QFileInfo::exists(journalDe(QStringLiteral("poste"), QString())));
    }

    // A link planted where a utility writes its log: refused with exit code 4
    // and a French message, its target neither written nor created, and the
    // engine configuration left as it was.
    void journalPiege_data()
    {
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("journal");
        QTest::addColumn<bool>("cibleExiste");
        // Six rows: each utility with its own log name, once with an existing target file and once
        // with a target not yet created.
        for (const bool existe : {true, false}) {
            const char *suffixe = existe ? ", cible existante" : ", cible à créer";
            QTest::addRow("ReseauBde%s", suffixe) << "ReseauBde"
                                                  << "PATH=@/NetDir"
                                                  << "MajNetDir.Log" << existe;
            QTest::addRow("ImportBde%s", suffixe) << "ImportBde"
                                                  << "INI=@/Autres.ini"
                                                  << "Load_StdAliasFromINI.Log" << existe;
            QTest::addRow("ExportBde%s", suffixe) << "ExportBde"
                                                  << "INI=@/Export.ini"
                                                  << "Save_StdAliasToINI.Log" << existe;
        }
    }
    void journalPiege()
    {
        QFETCH(QString, programme);
        QFETCH(QString, argument);
        QFETCH(QString, journal);
        QFETCH(bool, cibleExiste);
        // Known bytes for moteur.ini, compared after the run to show the refused run left the file
        // as it was.
        const QByteArray moteur = "[ALIAS DataOutils]\nDEFAULT DRIVER=PARADOX\nPATH=/srv/Data\n";
        ecrire(moteurDe(QStringLiteral("poste")), moteur);
        ecrire(dossier(QStringLiteral("Autres.ini")), "[ALIAS]\nArchives=/srv/Archives\n");
        // The link target lies outside the machine's folders. When it exists, its content is
        // compared byte for byte afterwards.
        const QString cible = dossier(QStringLiteral("victime/.profile"));
        QDir().mkpath(dossier(QStringLiteral("victime")));
        if (cibleExiste)
            ecrire(cible, "umask 022\n");
        const QString lien = journalDe(QStringLiteral("poste"), journal);
        QDir().mkpath(QFileInfo(lien).path());
        // QFile::link makes lien a symbolic link to cible, placed exactly where the utility writes
        // its log.
        QVERIFY(QFile::link(cible, lien));

        const Resultat r
            = executer(programme, {argument.replace(u'@', m_cas->path())}, machine(QStringLiteral("poste")));
        QCOMPARE(r.code, int(SortieBdeJournal));
        QCOMPARE(r.erreur.trimmed(),
                 "Le journal « " + lien
                     + " » ne peut pas être écrit : c'est un lien symbolique, qui n'est pas "
                       "suivi. Supprimez ce lien, puis relancez le programme.");
        // A target that did not exist must still not exist, so the link was not followed even to
        // create a file.
        QCOMPARE(QFileInfo::exists(cible), cibleExiste);
        if (cibleExiste) {
            QFile f(cible);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("umask 022\n"));
        }
        QFile f(moteurDe(QStringLiteral("poste")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), moteur);
        // The ExportBde rows must not have produced their INI either.
        QVERIFY(!QFileInfo::exists(dossier(QStringLiteral("Export.ini"))));
    }

    // Utilities run at the same time on one machine: each reads, changes and
    // writes moteur.ini under its lock, so no alias is lost.
    void plusieursEnMemeTemps()
    {
        const QProcessEnvironment env = machine(QStringLiteral("poste"));
        ecrire(moteurDe(QStringLiteral("poste")), "[ALIAS DataOutils]\nDEFAULT DRIVER=PARADOX\nPATH=/srv/Data\n");
        // Six INI files of four aliases each, plus a ReseauBde run after each odd-numbered file (i
        // = 1, 3, 5). That makes nine processes started before any is awaited.
        const int fichiers = 6, parFichier = 4;
        QList<QProcess *> en_cours;
        for (int i = 0; i < fichiers; ++i) {
            QByteArray ini = "[ALIAS]\n";
            for (int j = 0; j < parFichier; ++j)
                ini += QStringLiteral("Site%1_%2=/srv/%1/%2\n").arg(i).arg(j).toUtf8();
            const QString nom = dossier(QStringLiteral("lot%1.ini").arg(i));
            ecrire(nom, ini);
            en_cours << lancer(QStringLiteral("ImportBde"), {"INI=" + nom}, env);
            if (i % 2)
                en_cours << lancer(QStringLiteral("ReseauBde"), {"PATH=" + dossier("net")}, env);
        }
        // Every process must exit with 0, and attendre also deletes each one.
        for (QProcess *p : en_cours) {
            const Resultat r = attendre(p);
            QCOMPARE(r.code, 0);
        }
        MoteurConfig c;
        QVERIFY(c.charger(moteurDe(QStringLiteral("poste"))));
        // 1 + 6 × 4 = 25 aliases: the starting DataOutils plus every imported one, so no
        // concurrent write dropped another's result.
        QCOMPARE(c.aliases().size(), 1 + fichiers * parFichier);
        // Site5_3 is the last alias of the last file.
        QCOMPARE(c.parametreAlias(QStringLiteral("Site5_3"), QStringLiteral("PATH")), QStringLiteral("/srv/5/3"));
        // The concurrent ReseauBde runs all set the same NET DIR, and it survives the imports.
        QCOMPARE(c.parametreDriver(QStringLiteral("PARADOX"), QStringLiteral("NET DIR")), dossier("net"));
    }

    // An administrator exports the aliases of one machine and imports them on
    // another, sets its network folder, and a tool there opens its catalogue
    // through the moved alias.
    void aliasDeplaceVersUnAutrePoste()
    {
        // the office's catalogue, in a folder of its own
        const QString donnees = dossier(QStringLiteral("Serveur/Données Tavo"));
        // The folder name holds a space and an accented letter, and the comparisons below expect
        // the PATH to arrive unchanged.
        QDir().mkpath(donnees);
        QString err;
        QVERIFY2(Catalogue::creerCatalogueDemo(donnees + u'/' + Catalogue::NomFichier(), &err), qPrintable(err));
        // The source machine has DataOutils on PARADOX pointing at the catalogue, and a second
        // alias, Compta, on INTRBASE.
        ecrire(moteurDe(QStringLiteral("source")),
               QStringLiteral("[ALIAS DataOutils]\nDEFAULT DRIVER=PARADOX\nPATH=%1\n\n"
                              "[ALIAS Compta]\nDEFAULT DRIVER=INTRBASE\nSERVER NAME=compta:/base.gdb\n")
                   .arg(donnees)
                   .toUtf8());

        const QString ini = dossier(QStringLiteral("Transfert/Alias.ini"));
        // The key is written "ini=" in lower case, and the run must still succeed.
        Resultat r = executer(QStringLiteral("ExportBde"), {"ini=" + ini}, machine(QStringLiteral("source")));
        QCOMPARE(r.code, 0);
        QVERIFY(QFileInfo::exists(ini));

        const QProcessEnvironment cible = machine(QStringLiteral("cible"));
        r = executer(QStringLiteral("ImportBde"), {"INI=" + ini}, cible);
        QCOMPARE(r.code, 0);
        r = executer(QStringLiteral("ReseauBde"), {"PATH=" + dossier("Serveur/NetDir")}, cible);
        QCOMPARE(r.code, 0);

        MoteurConfig c;
        QVERIFY(c.charger(moteurDe(QStringLiteral("cible"))));
        // Only DataOutils reaches the target, with its PATH unchanged.
        QCOMPARE(c.aliases(), QStringList{"DataOutils"});
        QCOMPARE(c.parametreAlias(QStringLiteral("DataOutils"), QStringLiteral("PATH")), donnees);
        QCOMPARE(c.parametreDriver(QStringLiteral("PARADOX"), QStringLiteral("NET DIR")), dossier("Serveur/NetDir"));

        if (!QFileInfo::exists(test::DossierProgrammes() + QStringLiteral("/jfl")))
            QSKIP("jfl is not built");
        QVERIFY(outilTrouveUneSolution(cible));
        // the catalogue came through the alias: no default catalogue was made on the target
        QVERIFY(!QFileInfo::exists(dossier(QStringLiteral("cible/config/DataOutils"))));
        // moteur.ini is the only plain file in the target's config folder. The logs sit in the
        // journaux subfolder, which QDir::Files does not list.
        QCOMPARE(QDir(dossier("cible/config")).entryList(QDir::Files), QStringList{"moteur.ini"});
    }
};

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestProgrammes)
#include "tst_programmes.moc"
