// The encrypted connection to an office's server: moteur.ini's "SSL MODE=" and
// "SSL CA=" reach the PostgreSQL client, the connection really is encrypted,
// and a server whose certificate does not prove it is the office's is refused
// with a French message saying why. A throwaway server of the test's own,
// started encrypted by the suite's script.
#include "Catalogue.h"
#include "DossierConfig.h"
#include "MoteurConfig.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace tavo;

namespace {

// The named Qt connection that OuvrirAlias opens in the connection tests; cleanup removes it after
// each row so the next row starts from a new one.
const QString Connexion = QStringLiteral("TavoEssaiChiffrement");

// Runs a command after sourcing the suite's script; its standard output.
QString bash(const QString &dossier, const QString &commande, bool *ok = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Commands refer to "$DOSSIER" in the shell instead of having the folder path spliced into the
    // command text.
    env.insert(QStringLiteral("DOSSIER"), dossier);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"),
            {QStringLiteral("-c"),
             QStringLiteral("source \"%1/scripts/serveur-essai.sh\"; %2").arg(QStringLiteral(TAVO_SOURCES), commande)});
    // Waits for up to two minutes. ok requires both a normal exit and status 0. The error output
    // is logged only on a non-zero status, and standard output is returned in every case.
    p.waitForFinished(120000);
    if (ok)
        *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (p.exitCode() != 0)
        qWarning("%s", p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestTls : public QObject {
    Q_OBJECT

    QString m_dossier;
    // The server's port and two authority certificate paths, as printed by the script when the
    // server starts. m_ca is the authority the connections trust; m_autreCa is one that the
    // refusal rows expect to fail the signature check.
    QString m_port;
    QString m_ca;
    QString m_autreCa;

    // Writes moteur.ini with the catalogue alias pointed at the throwaway server, with a 5-second
    // connect timeout. An empty mode or CA leaves out that line, so the client library's defaults
    // apply instead.
    void ecrireAlias(const QString &hote, const QString &mode, const QString &ca)
    {
        MoteurConfig m;
        const QList<QPair<const char *, QString>> parametres = {{"DEFAULT DRIVER", QStringLiteral("POSTGRESQL")},
                                                                {"SERVER NAME", hote},
                                                                {"PORT", m_port},
                                                                {"DATABASE NAME", QStringLiteral("postgres")},
                                                                {"USER NAME", QStringLiteral("tavo_essai")},
                                                                {"CONNECT TIMEOUT", QStringLiteral("5")}};
        for (const auto &[cle, valeur] : parametres)
            m.definirParametreAlias(AliasCatalogue, QString::fromLatin1(cle), valeur);
        if (!mode.isEmpty())
            m.definirParametreAlias(AliasCatalogue, QStringLiteral("SSL MODE"), mode);
        if (!ca.isEmpty())
            m.definirParametreAlias(AliasCatalogue, QStringLiteral("SSL CA"), ca);
        QVERIFY(m.enregistrer(FichierMoteur()));
    }

    // Whether the session of this connection is encrypted, as the server sees it.
    static bool chiffree(const QSqlDatabase &db)
    {
        QSqlQuery q(db);
        // Reads the pg_stat_ssl row of this session's own backend. A failed query or a missing row
        // counts as not encrypted.
        return q.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")) && q.next()
            && q.value(0).toBool();
    }

private slots:
    // The folder name carries the process id, so two test runs at the same time use separate
    // servers.
    void initTestCase()
    {
        test::ViderConfiguration();
        m_dossier
            = QDir::temp().filePath(QStringLiteral("tavo-serveur-tls-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(m_dossier);
        // An empty result from _serveur_essai_bin means no PostgreSQL programs were found, so
        // every test in the class is skipped.
        if (bash(m_dossier, QStringLiteral("_serveur_essai_bin")).trimmed().isEmpty())
            QSKIP("pas de serveur PostgreSQL (paquet postgresql)");
        bool ok = false;
        // The start command's own output is discarded, and the three echo lines print the port,
        // the authority and the other authority. Skipping empty lines means a count of 3 shows
        // that all three values were set.
        const QStringList sortie = bash(m_dossier,
                                        QStringLiteral("demarrer_serveur_essai \"$DOSSIER\" --tls >/dev/null && "
                                                       "echo \"$TAVO_TEST_PG_PORT\" && echo \"$TAVO_TEST_PG_CA\" && "
                                                       "echo \"$TAVO_TEST_PG_AUTRE_CA\""),
                                        &ok)
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(ok && sortie.size() == 3, "le serveur d'essai chiffré n'a pas démarré");
        m_port = sortie.at(0);
        m_ca = sortie.at(1);
        m_autreCa = sortie.at(2);
    }

    // Each bash call is a new shell, so the variables that arreter_serveur_essai reads are set
    // again here before it stops the server. The tools' catalogue is disconnected first.
    void cleanupTestCase()
    {
        Catalogue::Deconnecter();
        if (!m_dossier.isEmpty())
            bash(m_dossier,
                 QStringLiteral("SERVEUR_ESSAI_BIN=\"$(_serveur_essai_bin)\"; "
                                "SERVEUR_ESSAI_DOSSIER=\"$DOSSIER\"; arreter_serveur_essai"));
    }

    void cleanup()
    {
        if (QSqlDatabase::contains(Connexion))
            QSqlDatabase::removeDatabase(Connexion);
    }

    // The settings reach the client: verify-full to the certificate's name,
    // with the authority given absolute or beside moteur.ini; verify-ca checks
    // the authority only; disable stays in the clear.
    void connexionsAcceptees_data()
    {
        QTest::addColumn<QString>("hote");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("caRelative");
        QTest::addColumn<bool>("chiffrement");
        // verify-full connects to "localhost", the name the certificate was issued for according
        // to the refusal rows. The second row also shows that an upper-case mode is accepted.
        QTest::newRow("verify-full") << "localhost"
                                     << "verify-full" << false << true;
        QTest::newRow("verify-full, autorité à côté de moteur.ini") << "localhost"
                                                                    << "VERIFY-FULL" << true << true;
        QTest::newRow("verify-ca, nom non vérifié") << "127.0.0.1"
                                                    << "verify-ca" << false << true;
        QTest::newRow("require") << "127.0.0.1"
                                 << "require" << false << true;
        QTest::newRow("disable") << "127.0.0.1"
                                 << "disable" << false << false;
    }
    void connexionsAcceptees()
    {
        QFETCH(QString, hote);
        QFETCH(QString, mode);
        QFETCH(bool, caRelative);
        QFETCH(bool, chiffrement);
        // require and disable are given no authority: require encrypts without checking the
        // certificate, and disable does not encrypt.
        QString ca = mode == QLatin1String("require") || mode == QLatin1String("disable") ? QString() : m_ca;
        if (caRelative) {
            // The authority is copied beside moteur.ini under a name that contains a space, and
            // "SSL CA=" then gives only that name, so the path is taken relative to moteur.ini's
            // folder. Any old copy is removed first because QFile::copy does not overwrite.
            const QString copie = QFileInfo(FichierMoteur()).absolutePath() + QStringLiteral("/autorite agence.crt");
            QFile::remove(copie);
            QVERIFY(QFile::copy(m_ca, copie));
            ca = QStringLiteral("autorite agence.crt");
        }
        ecrireAlias(hote, mode, ca);
        QString description, erreur;
        QCOMPARE(Catalogue::OuvrirAlias(AliasCatalogue, Connexion, false, &description, &erreur),
                 Catalogue::OuvertureAlias::Ouverte);
        // Passing false to database() looks the connection up without opening it again.
        QCOMPARE(chiffree(QSqlDatabase::database(Connexion, false)), chiffrement);
        QSqlDatabase::database(Connexion, false).close();
    }

    // The tools' own connection goes through the same settings.
    void catalogueChiffre()
    {
        // ConnecterCatalogue reads the same alias from moteur.ini, so the tools' own connection
        // must also come out encrypted.
        ecrireAlias(QStringLiteral("localhost"), QStringLiteral("verify-full"), m_ca);
        QVERIFY2(Catalogue::ConnecterCatalogue(), qPrintable(Catalogue::derniereErreur()));
        QVERIFY(chiffree(Catalogue::base()));
        Catalogue::Deconnecter();
    }

    // A server that cannot prove it is the office's is refused, saying which
    // check failed; the client library's words only after "Détail :".
    void connexionsRefusees_data()
    {
        QTest::addColumn<QString>("hote");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("ca");
        QTest::addColumn<bool>("aliasRefuse");
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("aussi");
        // "SERVER NAME=" in the message points at the moteur.ini line to change. aliasRefuse false
        // means the settings are accepted and the server itself is refused.
        QTest::newRow("nom du serveur autre que celui du certificat")
            << "127.0.0.1"
            << "verify-full"
            << "ca" << false
            << "Le certificat du serveur (établi pour « localhost ») ne correspond pas au nom « 127.0.0.1 »"
            << "SERVER NAME=";
        // An authority given with no mode still leads to the name being checked, and to the same
        // refusal as verify-full.
        QTest::newRow("autorité donnée sans mode : nom vérifié")
            << "127.0.0.1"
            << ""
            << "ca" << false
            << "Le certificat du serveur (établi pour « localhost ») ne correspond pas au nom « 127.0.0.1 »"
            << "SERVER NAME=";
        QTest::newRow("certificat d'une autre autorité")
            << "localhost"
            << "verify-full"
            << "autre" << false
            << "Le certificat du serveur « localhost » n'est pas signé par l'autorité de certification « "
            << "autre-ca.crt";
        QTest::newRow("verify-ca, autre autorité")
            << "127.0.0.1"
            << "verify-ca"
            << "autre" << false
            << "Le certificat du serveur « 127.0.0.1 » n'est pas signé par l'autorité de certification"
            << "SSL CA=";
        // No authority named: the client's own default, here a file that is not there.
        QTest::newRow("mode vérifiant sans autorité")
            << "localhost"
            << "verify-full"
            << "aucune" << false
            << "Le mode SSL « verify-full » de l'alias vérifie le certificat du serveur « localhost », mais le fichier "
               "de l'autorité de certification « /nulle/part/root.crt » n'existe pas"
            << "SSL CA=";
        // aliasRefuse true means the alias is rejected before any connection is tried, so the
        // message has no driver detail.
        QTest::newRow("fichier de l'autorité absent")
            << "localhost"
            << "verify-full"
            << "absente" << true
            << "Le fichier de l'autorité de certification « /nulle/part/autorite.crt » (ligne « SSL CA= » de l'alias "
               "« DataOutils »"
            << "n'existe pas";
        // The message for an unknown mode must name verify-full among the accepted modes.
        QTest::newRow("mode inconnu") << "localhost"
                                      << "verifier"
                                      << "ca" << true
                                      << "Le mode SSL « verifier » de l'alias « DataOutils » n'est pas connu"
                                      << "verify-full";
    }
    void connexionsRefusees()
    {
        QFETCH(QString, hote);
        QFETCH(QString, mode);
        QFETCH(QString, ca);
        QFETCH(bool, aliasRefuse);
        QFETCH(QString, debut);
        QFETCH(QString, aussi);
        // The ca column maps as follows: "ca" is the trusted authority, "autre" the other
        // authority, "aucune" no SSL CA line, and anything else, here "absente", a path that does
        // not exist.
        ecrireAlias(hote, mode,
                    ca == QLatin1String("ca")           ? m_ca
                        : ca == QLatin1String("autre")  ? m_autreCa
                        : ca == QLatin1String("aucune") ? QString()
                                                        : QStringLiteral("/nulle/part/autorite.crt"));
        // Points the client library's default authority at a missing file, so the "aucune" row
        // names /nulle/part/root.crt. The guard unsets the variable when the function returns,
        // including after a failed check.
        qputenv("PGSSLROOTCERT", "/nulle/part/root.crt");
        const auto retablir = qScopeGuard([] { qunsetenv("PGSSLROOTCERT"); });
        QString description, erreur;
        // AliasRefuse is expected for settings that are rejected before connecting, and
        // BaseRefusee for a server refused during the connection.
        QCOMPARE(Catalogue::OuvrirAlias(AliasCatalogue, Connexion, false, &description, &erreur),
                 aliasRefuse ? Catalogue::OuvertureAlias::AliasRefuse : Catalogue::OuvertureAlias::BaseRefusee);
        QVERIFY2(erreur.startsWith(debut), qPrintable(erreur));
        QVERIFY2(erreur.contains(aussi), qPrintable(erreur));
        // The driver's text, English or French, never before the sentence.
        const qsizetype detail = erreur.indexOf(QStringLiteral("\nDétail : "));
        // When the server is refused, the driver's text must follow a French sentence, so "Détail
        // :" appears at a position after 0. When the alias is refused, it must not appear at all.
        QVERIFY2(aliasRefuse ? detail < 0 : detail > 0, qPrintable(erreur));

        // The tools say the same at their first query.
        QVERIFY(!Catalogue::ConnecterCatalogue());
        QVERIFY2(Catalogue::derniereErreur().startsWith(debut), qPrintable(Catalogue::derniereErreur()));
    }
};

QTEST_GUILESS_MAIN(TestTls)
#include "tst_tls.moc"
