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

struct Resultat {
    int code = -1;
    QString sortie;
    QString erreur;
};

void ecrire(const QString &fichier, const QByteArray &contenu)
{
    QDir().mkpath(QFileInfo(fichier).absolutePath());
    QFile f(fichier);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
}

} // namespace

class TestProgrammes : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_cas;
    QString dossier(const QString &nom) const { return m_cas->path() + u'/' + nom; }

    // A "machine": its configuration folder, machine-wide folder and temporary folder.
    QProcessEnvironment machine(const QString &nom) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVO_CONFIG_DIR"), dossier(nom + QStringLiteral("/config")));
        env.insert(QStringLiteral("TAVO_CONFIG_MACHINE_DIR"), dossier(nom + QStringLiteral("/machine")));
        env.insert(QStringLiteral("TMPDIR"), dossier(nom + QStringLiteral("/tmp")));
        return env;
    }
    QString moteurDe(const QString &nom) const { return dossier(nom + QStringLiteral("/config/moteur.ini")); }
    QString journalDe(const QString &nom, const QString &log) const
    {
        return dossier(nom + QStringLiteral("/tmp/Tavo/")) + log;
    }

    static QProcess *lancer(const QString &programme, const QStringList &arguments, const QProcessEnvironment &env)
    {
        auto *p = new QProcess;
        p->setProcessEnvironment(env);
        p->start(test::DossierProgrammes() + u'/' + programme, arguments);
        return p;
    }
    static Resultat attendre(QProcess *p)
    {
        std::unique_ptr<QProcess> garde(p);
        Resultat r;
        if (!p->waitForFinished(60000) || p->exitStatus() != QProcess::NormalExit)
            return r;
        r.code = p->exitCode();
        r.sortie = QString::fromUtf8(p->readAllStandardOutput());
        r.erreur = QString::fromUtf8(p->readAllStandardError());
        return r;
    }
    static Resultat executer(const QString &programme, const QStringList &arguments, const QProcessEnvironment &env)
    {
        return attendre(lancer(programme, arguments, env));
    }

private slots:
    void init()
    {
        const QString base = qEnvironmentVariable("TAVO_CONFIG_DIR");
        QVERIFY(base.contains(QStringLiteral("test")));
        QDir().mkpath(base);
        m_cas = std::make_unique<QTemporaryDir>(base + QStringLiteral("/cas-XXXXXX"));
        QVERIFY(m_cas->isValid());
    }
    void cleanup() { m_cas.reset(); }

    void usageSansArgument_data()
    {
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
        attendu.replaceInStrings(QStringLiteral("@"), dossier(QStringLiteral("poste")));
        const Resultat r = executer(programme, {}, machine(QStringLiteral("poste")));
        QCOMPARE(r.code, 0);
        QCOMPARE(r.sortie, attendu.join(u'\n') + u'\n');
        QVERIFY(r.erreur.isEmpty());
        QVERIFY(!QFileInfo::exists(moteurDe(QStringLiteral("poste"))));
        QVERIFY(!QFileInfo::exists(dossier(QStringLiteral("poste/tmp/Tavo"))));
    }

    void erreursSurLaSortieDErreur()
    {
        const QProcessEnvironment env = machine(QStringLiteral("poste"));
        ecrire(dossier(QStringLiteral("fichier")), "x");

        Resultat r = executer(QStringLiteral("ImportBde"), {"INI=" + dossier("absent.ini")}, env);
        QCOMPARE(r.code, int(SortieBdeEntree));
        QCOMPARE(r.erreur.trimmed(), "Le fichier INI \"" + dossier("absent.ini") + "\" n'existe pas");
        QVERIFY(QFileInfo::exists(journalDe(QStringLiteral("poste"), QStringLiteral("Load_StdAliasFromINI.Log"))));

        // an alias the configuration cannot hold: the others are imported, the run is not a success
        ecrire(dossier("lot.ini"), "[ALIAS]\nBon=/srv/Bon\nCassé]=/srv/x\n");
        r = executer(QStringLiteral("ImportBde"), {"INI=" + dossier("lot.ini")}, env);
        QCOMPARE(r.code, int(SortieBdeEntree));
        QVERIFY2(r.erreur.contains(journalDe(QStringLiteral("poste"), QStringLiteral("Load_StdAliasFromINI.Log"))),
                 qPrintable(r.erreur));
        {
            MoteurConfig c;
            QVERIFY(c.charger(moteurDe(QStringLiteral("poste"))));
            QCOMPARE(c.aliases(), QStringList{"Bon"});
        }
        QFile::remove(moteurDe(QStringLiteral("poste")));

        r = executer(QStringLiteral("ReseauBde"), {"PATH=" + dossier("fichier/NetDir")}, env);
        QCOMPARE(r.code, int(SortieBdeEntree));
        QCOMPARE(r.erreur.trimmed(), "Le dossier « " + dossier("fichier/NetDir") + " » ne peut pas être créé.");
        QVERIFY(!QFileInfo::exists(moteurDe(QStringLiteral("poste"))));

        // a log folder that cannot be created
        QProcessEnvironment sansJournal = env;
        sansJournal.insert(QStringLiteral("TMPDIR"), dossier(QStringLiteral("fichier")));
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

    // Utilities run at the same time on one machine: each reads, changes and
    // writes moteur.ini under its lock, so no alias is lost.
    void plusieursEnMemeTemps()
    {
        const QProcessEnvironment env = machine(QStringLiteral("poste"));
        ecrire(moteurDe(QStringLiteral("poste")), "[ALIAS DataOutils]\nDEFAULT DRIVER=PARADOX\nPATH=/srv/Data\n");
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
        for (QProcess *p : en_cours) {
            const Resultat r = attendre(p);
            QCOMPARE(r.code, 0);
        }
        MoteurConfig c;
        QVERIFY(c.charger(moteurDe(QStringLiteral("poste"))));
        QCOMPARE(c.aliases().size(), 1 + fichiers * parFichier);
        QCOMPARE(c.parametreAlias(QStringLiteral("Site5_3"), QStringLiteral("PATH")), QStringLiteral("/srv/5/3"));
        QCOMPARE(c.parametreDriver(QStringLiteral("PARADOX"), QStringLiteral("NET DIR")), dossier("net"));
    }

    // An administrator exports the aliases of one machine and imports them on
    // another, sets its network folder, and a tool there opens its catalogue
    // through the moved alias.
    void aliasDeplaceVersUnAutrePoste()
    {
        // the office's catalogue, in a folder of its own
        const QString donnees = dossier(QStringLiteral("Serveur/Données Tavo"));
        QDir().mkpath(donnees);
        QString err;
        QVERIFY2(Catalogue::creerCatalogueDemo(donnees + u'/' + Catalogue::NomFichier(), &err), qPrintable(err));
        ecrire(moteurDe(QStringLiteral("source")),
               QStringLiteral("[ALIAS DataOutils]\nDEFAULT DRIVER=PARADOX\nPATH=%1\n\n"
                              "[ALIAS Compta]\nDEFAULT DRIVER=INTRBASE\nSERVER NAME=compta:/base.gdb\n")
                   .arg(donnees)
                   .toUtf8());

        const QString ini = dossier(QStringLiteral("Transfert/Alias.ini"));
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
        QCOMPARE(c.aliases(), QStringList{"DataOutils"});
        QCOMPARE(c.parametreAlias(QStringLiteral("DataOutils"), QStringLiteral("PATH")), donnees);
        QCOMPARE(c.parametreDriver(QStringLiteral("PARADOX"), QStringLiteral("NET DIR")), dossier("Serveur/NetDir"));

        if (!QFileInfo::exists(test::DossierProgrammes() + QStringLiteral("/jfl")))
            QSKIP("jfl is not built");
        r = executer(QStringLiteral("jfl"),
                     {"--calcul", "--portee", "4.50", "--g", "150", "--q", "250", "--largeur", "50", "--json"}, cible);
        QVERIFY2(r.code == 0, qPrintable(r.erreur));
        const QJsonObject json = QJsonDocument::fromJson(r.sortie.toUtf8()).object();
        QVERIFY2(json.value(QStringLiteral("solution")).isObject(), qPrintable(r.sortie));
        // the catalogue came through the alias: no default catalogue was made on the target
        QVERIFY(!QFileInfo::exists(dossier(QStringLiteral("cible/config/DataOutils"))));
        QCOMPARE(QDir(dossier("cible/config")).entryList(QDir::Files), QStringList{"moteur.ini"});
    }
};

QTEST_GUILESS_MAIN(TestProgrammes)
#include "tst_programmes.moc"
