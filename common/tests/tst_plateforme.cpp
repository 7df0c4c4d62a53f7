// What differs between Linux and Windows: the paths the user types, the
// folders where a user and a workstation keep the suite's files, and the
// console a command line writes to. Run on Linux and, built for Windows,
// under Wine.
#include "DossierConfig.h"
#include "LigneCommande.h"
#include "Plateforme.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace tavo;

namespace {
// What the child started by consoleUtf8() writes, then its exit status.
const QString TexteConsole = QStringLiteral("« Portée » 4,50 m\n{\"é\": 1}");
const int CodeConsole = 3;
} // namespace

class TestPlateforme : public QObject {
    Q_OBJECT

private slots:
    void cheminsSaisis_data()
    {
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("linux");
        QTest::newRow("lecteur, espaces")
            << QStringLiteral("C:\\dossier avec espace\\x.pdf") << QStringLiteral("C:/dossier avec espace/x.pdf")
            << QStringLiteral("C:\\dossier avec espace\\x.pdf");
        QTest::newRow("Program Files") << QStringLiteral("C:\\Program Files\\TAVO\\jfl.exe")
                                       << QStringLiteral("C:/Program Files/TAVO/jfl.exe")
                                       << QStringLiteral("C:\\Program Files\\TAVO\\jfl.exe");
        QTest::newRow("relatif") << QStringLiteral("études\\été.pdf") << QStringLiteral("études/été.pdf")
                                 << QStringLiteral("études\\été.pdf");
        QTest::newRow("déjà à barres") << QStringLiteral("/tmp/a b/x.pdf") << QStringLiteral("/tmp/a b/x.pdf")
                                       << QStringLiteral("/tmp/a b/x.pdf");
    }
    void cheminsSaisis()
    {
        QFETCH(QString, saisi);
#ifdef Q_OS_WIN
        QFETCH(QString, windows);
        QCOMPARE(CheminSaisi(saisi), windows);
#else
        QFETCH(QString, linux);
        QCOMPARE(CheminSaisi(saisi), linux);
#endif
        // The command line hands the PDF's name over in that form.
        const LigneCommande lc({QStringLiteral("--calcul"), QStringLiteral("--pdf"), saisi});
        QCOMPARE(lc.pdf(), CheminSaisi(saisi));
    }

    // Without the tests' own folders, the suite's files sit where a user of
    // the system looks for them; nothing is written here.
    void dossiersDuSysteme()
    {
        const QByteArray config = qgetenv("TAVO_CONFIG_DIR");
        const QByteArray machine = qgetenv("TAVO_CONFIG_MACHINE_DIR");
        qunsetenv("TAVO_CONFIG_DIR");
        qunsetenv("TAVO_CONFIG_MACHINE_DIR");
        const QString configuration = DossierConfiguration();
        const QString donnees = DossierDonnees();
        const QString moteur = FichierMoteur();
        const QString poste = DossierConfigurationMachine();
        qputenv("TAVO_CONFIG_DIR", config);
        qputenv("TAVO_CONFIG_MACHINE_DIR", machine);

#ifdef Q_OS_WIN
        const QString local = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
        QVERIFY(!local.isEmpty());
        QCOMPARE(configuration.toLower(), (local + QStringLiteral("/tavo-outils")).toLower());
        QCOMPARE(donnees.toLower(), configuration.toLower());
        QCOMPARE(poste.toLower(),
                 (QDir::fromNativeSeparators(qEnvironmentVariable("PROGRAMDATA")) + QStringLiteral("/tavo-outils"))
                     .toLower());
        QVERIFY2(QDir::isAbsolutePath(moteur) && moteur.at(1) == QLatin1Char(':'), qPrintable(moteur));
#else
        const QString home = QDir::homePath();
        const QString xdgConfig = qEnvironmentVariable("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
        const QString xdgData = qEnvironmentVariable("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
        QCOMPARE(configuration, QDir::cleanPath(xdgConfig + QStringLiteral("/tavo-outils")));
        QCOMPARE(donnees, QDir::cleanPath(xdgData + QStringLiteral("/tavo-outils")));
        QCOMPARE(poste, QStringLiteral("/etc/xdg/tavo-outils"));
#endif
        QCOMPARE(moteur, configuration + QStringLiteral("/moteur.ini"));
    }

    // A command line's output reaches a console or a file as the bytes
    // written, UTF-8 and line ends alike, with the exit status given.
    void consoleUtf8()
    {
        QProcess enfant;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVO_ESSAI_CONSOLE"), QStringLiteral("1"));
        enfant.setProcessEnvironment(env);
        enfant.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(enfant.waitForFinished(60000));
        QCOMPARE(enfant.exitCode(), CodeConsole);
        QCOMPARE(enfant.readAllStandardOutput(), TexteConsole.toUtf8() + '\n');
        QCOMPARE(enfant.readAllStandardError(), QStringLiteral("Portée refusée").toUtf8() + '\n');
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("TAVO_ESSAI_CONSOLE")) {
        PreparerConsole();
        EcrireSortie(TexteConsole);
        EcrireErreur(QStringLiteral("Portée refusée"));
        return CodeConsole;
    }
    QCoreApplication app(argc, argv);
    TestPlateforme t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_plateforme.moc"
