// The shared settings store and the start-up of a tool's main window.
#include "DossierConfig.h"
#include "Interface.h"
#include "Messages.h"
#include "ReglagesOutils.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <stdexcept>

using namespace tavo;

// init() runs before each slot and resets both the configuration and the Wow64 query, so no slot
// depends on what another wrote. jfl() builds the tool description used for start-ups, and lire()
// reads a value as text. Slots compare stored texts, the store file on disk and the messages
// caught by EnregistreurMessages.
class TestReglages : public QObject {
    Q_OBJECT

    static DescriptionOutil jfl()
    {
        // Start-ups check its path value ValCheminPoutrelle and its level value ValNiveauJFL
        // against the level NiveauMiseAJour; after a first start the level reads "400".
        DescriptionOutil d;
        d.valeurChemin = ValCheminPoutrelle;
        d.valeurNiveau = ValNiveauJFL;
        d.niveau = NiveauMiseAJour;
        return d;
    }
    static QString lire(const QString &nom)
    {
        // An absent value reads as "0", so this helper cannot tell absent from a stored "0";
        // ValeurOutilsExiste makes that difference.
        QString t;
        LireValeurOutils(nom, t);
        return t;
    }

private slots:
    void init()
    {
        test::ViderConfiguration();
        DefinirRequeteWow64({});
    }

    void valeursAbsentesLisentZero()
    {
        // chemin is preset to "x" to prove a failed read clears it. Writing an empty text makes
        // the value exist while it still reads "0".
        QCOMPARE(lire(QStringLiteral("Dalle")), QStringLiteral("0"));
        QString chemin = QStringLiteral("x");
        QVERIFY(!LireCheminOutil(ValCheminDalle, chemin));
        QVERIFY(chemin.isEmpty());
        QVERIFY(!ValeurOutilsExiste(ValCheminDalle));
        EcrireValeurOutils(QStringLiteral("Dalle"), QString());
        QCOMPARE(lire(QStringLiteral("Dalle")), QStringLiteral("0"));
        QVERIFY(ValeurOutilsExiste(QStringLiteral("Dalle")));
    }

    void ecritureEtLecture()
    {
        QVERIFY(EcrireCheminOutils(ValCheminDalle, QStringLiteral("/opt/tavo/Dalle")));
        QString chemin;
        QVERIFY(LireCheminOutil(ValCheminDalle, chemin));
        QCOMPARE(chemin, QStringLiteral("/opt/tavo/Dalle"));
        // stored under the suite's key, in the configuration folder
        QVERIFY(QFile::exists(FichierReglages(CleNative)));
        // The store file must lie under the folder named by TAVO_CONFIG_DIR.
        QVERIFY(FichierReglages(CleNative).startsWith(qEnvironmentVariable("TAVO_CONFIG_DIR")));
    }

    void premierDemarrageEtSuivant()
    {
        EnregistreurMessages msgs;
        QCOMPARE(DemarrerFenetrePrincipale(jfl()), ResultatDemarrage::Continuer);
        QString chemin;
        QVERIFY(LireCheminOutil(ValCheminPoutrelle, chemin));
        // A first start records the running executable in native separators and raises the level
        // from absent to "400".
        QCOMPARE(chemin, QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
        QCOMPARE(lire(ValNiveauJFL), QStringLiteral("400"));
        QVERIFY(FichierAideCourant().endsWith(QStringLiteral("/OUTILS TAVO.HLP")));

        // next start: an older recorded location is kept, nothing is rewritten
        EcrireCheminOutils(ValCheminPoutrelle, QStringLiteral("/ancien/jfl"));
        // The modification time is taken before the second start, and qWait(20) separates the two
        // moments, so any rewrite of the file would show up.
        const QDateTime avant = QFileInfo(FichierReglages(CleNative)).lastModified();
        QTest::qWait(20);
        DemarrerFenetrePrincipale(jfl());
        QVERIFY(LireCheminOutil(ValCheminPoutrelle, chemin));
        QCOMPARE(chemin, QStringLiteral("/ancien/jfl"));
        QCOMPARE(QFileInfo(FichierReglages(CleNative)).lastModified(), avant);
        QVERIFY(msgs.messages().isEmpty());
    }

    void niveaux_data()
    {
        QTest::addColumn<QString>("stocke");
        QTest::addColumn<bool>("predalle");
        QTest::addColumn<QString>("apres");
        QTest::addColumn<bool>("quitte");
        QTest::addColumn<int>("misesAJour");
        // A stored level below "400" calls mettreAJour once and is raised; "400" or more is left
        // alone. With quitterAuDessus, "401" makes start-up return Quitter, while "400" continues.
        QTest::newRow("399 mis à jour") << "399" << false << "400" << false << 1;
        QTest::newRow("400 inchangé") << "400" << false << "400" << false << 0;
        QTest::newRow("401 inchangé") << "401" << false << "401" << false << 0;
        QTest::newRow("Predalle 401 quitte") << "401" << true << "401" << true << 0;
        QTest::newRow("Predalle 400 continue") << "400" << true << "400" << false << 0;
    }
    void niveaux()
    {
        QFETCH(QString, stocke);
        QFETCH(bool, predalle);
        QFETCH(QString, apres);
        QFETCH(bool, quitte);
        QFETCH(int, misesAJour);
        EcrireValeurOutils(ValNiveauJFL, stocke);
        int appels = 0;
        DescriptionOutil d = jfl();
        d.quitterAuDessus = predalle;
        // Counts the calls; returning true reports a successful update.
        d.mettreAJour = [&] {
            ++appels;
            return true;
        };
        QCOMPARE(DemarrerFenetrePrincipale(d) == ResultatDemarrage::Quitter, quitte);
        QCOMPARE(lire(ValNiveauJFL), apres);
        QCOMPARE(appels, misesAJour);
    }

    void miseAJourEchoueeNiEcritNiBloque()
    {
        EnregistreurMessages msgs;
        DescriptionOutil d = jfl();
        d.mettreAJour = [] { return false; };
        // A failed update still lets the window start, shows exactly MessageErreurMiseAJour and
        // writes no level, which keeps reading "0".
        QCOMPARE(DemarrerFenetrePrincipale(d), ResultatDemarrage::Continuer);
        QCOMPARE(msgs.textes(), QStringList{MessageErreurMiseAJour});
        QCOMPARE(lire(ValNiveauJFL), QStringLiteral("0"));
    }

    void niveauNonEntier()
    {
        // A non-integer level gives one error naming the stored text, skips the update, leaves the
        // value as it was and lets the path still be recorded.
        EcrireValeurOutils(ValNiveauJFL, QStringLiteral("4a0"));
        EnregistreurMessages msgs;
        int appels = 0;
        DescriptionOutil d = jfl();
        d.mettreAJour = [&] {
            ++appels;
            return true;
        };
        QCOMPARE(DemarrerFenetrePrincipale(d), ResultatDemarrage::Continuer);
        QCOMPARE(msgs.messages().size(), 1);
        QCOMPARE(msgs.messages()[0].type, TypeMessage::Erreur);
        QVERIFY(msgs.dernierTexte().contains(QStringLiteral("4a0")));
        QCOMPARE(appels, 0);
        QCOMPARE(lire(ValNiveauJFL), QStringLiteral("4a0"));
        QVERIFY(ValeurOutilsExiste(ValCheminPoutrelle)); // the rest of start-up went on
    }

    // EffacerRacineOutils drops the chosen root, so ChoisirRacineOutils decides again with the
    // empty query from init().
    void cleWow64()
    {
        // no query on the system: native key
        EffacerRacineOutils();
        ChoisirRacineOutils();
        QCOMPARE(RacineOutils(), CleNative);

        // a 32-bit process on a 64-bit system: the twin key, in its own file
        DefinirRequeteWow64({true, [](bool &w) {
                                 w = true;
                                 return true;
                             }});
        ChoisirRacineOutils();
        QCOMPARE(RacineOutils(), CleWow64);
        EcrireValeurOutils(ValNiveauJFL, QStringLiteral("400"));
        QVERIFY(QFile::exists(FichierReglages(CleWow64)));
        QVERIFY(!QFile::exists(FichierReglages(CleNative)));

        DefinirRequeteWow64({true, [](bool &w) {
                                 w = false;
                                 return true;
                             }});
        ChoisirRacineOutils();
        QCOMPARE(RacineOutils(), CleNative);

        // A query that fails makes ChoisirRacineOutils throw std::runtime_error with "Bad process
        // handle" instead of picking a key.
        DefinirRequeteWow64({true, [](bool &) { return false; }});
        try {
            ChoisirRacineOutils();
            QFAIL("start-up should stop");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("Bad process handle"));
        }
    }

    void dispositionPortane()
    {
        // While the layout is on, writes go under ClePortane; once it is off, those values are not
        // found and their file stays separate from the native one.
        UtiliserDispositionPortane(true);
        EcrireCheminOutils(ValCheminPortane, QStringLiteral("/opt/Portane"));
        EcrireValeurOutils(ValNiveauPortane, QStringLiteral("200"));
        QCOMPARE(lire(ValNiveauPortane), QStringLiteral("200"));
        UtiliserDispositionPortane(false);
        QVERIFY(!ValeurOutilsExiste(ValCheminPortane));
        QVERIFY(QFile::exists(FichierReglages(ClePortane)));
        QVERIFY(FichierReglages(ClePortane) != FichierReglages(CleNative));
    }

    // Paths recorded once for the workstation (by the package) serve every
    // user whose own store lacks them; the user's values win.
    void valeursDuPoste()
    {
        // The workstation folder is emptied first so values from an earlier run cannot leak into
        // these checks.
        QDir(DossierConfigurationMachine()).removeRecursively();
        const auto ecrireMachine = [](const QString &f, const QByteArray &contenu) {
            QDir().mkpath(QFileInfo(f).absolutePath());
            QFile fichier(f);
            QVERIFY(fichier.open(QIODevice::WriteOnly));
            fichier.write(contenu);
        };
        // Workstation store: CheminDalle, CheminPoutrelle, CheminPS and a "Dalle" level in the
        // App%20Paths group, plus a TavoNetDir key outside any group.
        const QByteArray poste = "TavoNetDir=/srv/net\n[App%20Paths]\nCheminDalle=/usr/lib/tavo-outils/Dalle\n"
                                 "CheminPoutrelle=/usr/lib/tavo-outils/jfl\nCheminPS=/usr/lib/tavo-outils/PoutreS\n"
                                 "Dalle=400\n";
        ecrireMachine(FichierReglagesMachine(), poste);
        QString chemin;

        // nothing of the user's: the workstation's values, yet nothing "exists"
        // for the user, so each tool still records its own path
        QVERIFY(LireCheminOutil(ValCheminDalle, chemin));
        QCOMPARE(chemin, QStringLiteral("/usr/lib/tavo-outils/Dalle"));
        QCOMPARE(lire(QStringLiteral("Dalle")), QStringLiteral("400"));
        // Workstation values are read but do not count as existing, and a path absent from both
        // stores fails and leaves chemin empty.
        QVERIFY(!ValeurOutilsExiste(ValCheminDalle));
        QVERIFY(!LireCheminOutil(ValCheminPI, chemin));
        QVERIFY(chemin.isEmpty());

        // the user's own values win; an empty one leaves the workstation's
        QVERIFY(EcrireCheminOutils(ValCheminDalle, QStringLiteral("/home/moi/Dalle")));
        // An empty user value does not hide the workstation's: ValCheminPS still reads the
        // workstation path.
        QVERIFY(EcrireCheminOutils(ValCheminPS, QString()));
        QVERIFY(LireCheminOutil(ValCheminDalle, chemin));
        QCOMPARE(chemin, QStringLiteral("/home/moi/Dalle"));
        QVERIFY(LireCheminOutil(ValCheminPS, chemin));
        QCOMPARE(chemin, QStringLiteral("/usr/lib/tavo-outils/PoutreS"));

        // a start records the tool in the user's store, never in the workstation's
        {
            EnregistreurMessages msgs;
            DemarrerFenetrePrincipale(jfl());
            QVERIFY(msgs.textes().isEmpty());
        }
        QVERIFY(ValeurOutilsExiste(ValCheminPoutrelle));
        QVERIFY(LireCheminOutil(ValCheminPoutrelle, chemin));
        QCOMPARE(chemin, QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
        QFile f(FichierReglagesMachine());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The workstation file must stay byte for byte as written.
        QCOMPARE(f.readAll(), poste);
        f.close(); // an open file cannot be removed on Windows

        // Portane's older key has its own workstation file
        UtiliserDispositionPortane(true);
        QVERIFY(!LireCheminOutil(ValCheminDalle, chemin));
        // The workstation file for ClePortane takes the user file's path relative to
        // DossierConfiguration() and places it under DossierConfigurationMachine(); with this
        // layout on, the ordinary workstation file is no longer read, so CheminDalle fails above.
        ecrireMachine(DossierConfigurationMachine() + FichierReglages(ClePortane).mid(DossierConfiguration().size()),
                      "[TAVO_BETON_OUTILS]\nPortane=200\n");
        QCOMPARE(lire(ValNiveauPortane), QStringLiteral("200"));
        UtiliserDispositionPortane(false);
        // Removes the workstation folder so no later slot reads these values.
        QDir(DossierConfigurationMachine()).removeRecursively();
    }

    void fichierEndommage()
    {
        const QString f = FichierReglages(CleNative);
        QDir().mkpath(QFileInfo(f).absolutePath());
        // Corruption: a group header never closed, and the bytes 0xFF 0xFE used as a key.
        const QByteArray contenu("[App%20Paths]\nCheminDalle=/opt/Dalle\n[groupe sans fin\n\xff\xfe=\n");
        {
            QFile fichier(f);
            QVERIFY(fichier.open(QIODevice::WriteOnly));
            fichier.write(contenu);
        }
        EnregistreurMessages msgs;
        // The damaged file still reads "0", but a write is refused with one message naming the
        // file and containing "endommagé".
        QCOMPARE(lire(ValNiveauJFL), QStringLiteral("0"));
        QVERIFY(!EcrireCheminOutils(ValCheminPoutrelle, QStringLiteral("/opt/jfl")));
        QCOMPARE(msgs.messages().size(), 1);
        QVERIFY(msgs.dernierTexte().contains(QStringLiteral("endommagé")));
        QVERIFY(msgs.dernierTexte().contains(f));
        // nothing written half-way
        QFile fichier(f);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        // The refused write must leave the file exactly as it was.
        QCOMPARE(fichier.readAll(), contenu);
    }
};

// Runs on a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(TestReglages)
#include "tst_reglages.moc"
