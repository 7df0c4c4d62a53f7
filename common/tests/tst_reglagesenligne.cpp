// Every calculation tool, run from the command line over a damaged settings
// file: the message about that file is one of the calculation's messages (in
// the JSON "messages"), never a line on the error output alone.
#include "ReglagesOutils.h"
#include "TestSupport.h"
#include "UConst.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace tavo;

// Each data row names one calculation program and the command-line arguments for a complete
// calculation; the slot writes a damaged settings file and then checks where that program reports
// it.
class TestReglagesEnLigne : public QObject {
    Q_OBJECT

private slots:
    // ViderConfiguration empties and recreates the TAVO_CONFIG_DIR folder before each row, so the
    // damaged file written below is the only settings file the program can find.
    void init() { test::ViderConfiguration(); }

    void messageDansLeJson_data()
    {
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("ecritSonChemin"); // Sommier records no path at start
        // Dalle and Portane take the same slab arguments.
        const QStringList dalle
            = {"--portee", "6", "--g", "150", "--q", "250", "--table", "sans", "--ouvrage", "fragile"};
        QTest::newRow("jfl") << "jfl" << QStringList{"--portee", "4.5", "--g", "150", "--q", "250", "--largeur", "50"}
                             << true;
        QTest::newRow("Dalle") << "Dalle" << dalle << true;
        QTest::newRow("Portane") << "Portane" << dalle << true;
        QTest::newRow("Predalle") << "Predalle" << QStringList{"--portee", "6", "--g", "150", "--q", "250"} << true;
        QTest::newRow("PoutreS") << "PoutreS" << QStringList{"--portee",           "4", "--poutre",    "20x20",
                                                             "--plancher-associe", "0", "--plancher1", "4,227,0,150"}
                                 << true;
        // ecritSonChemin is false for Sommier, so the JSON must not carry the message; with the
        // check on the error output below, the message must then appear nowhere at all.
        QTest::newRow("Sommier") << "Sommier" << QStringList{"--portee",    "5.50", "--plancher", "0",
                                                             "--epaisseur", "20",   "--gauche",   "5.00,260,100,250"}
                                 << false;
    }

    void messageDansLeJson()
    {
        QFETCH(QString, programme);
        QFETCH(QStringList, arguments);
        QFETCH(bool, ecritSonChemin);
        const QString executable = test::DossierProgrammes() + QLatin1Char('/') + programme;
        // DossierProgrammes is TAVO_BIN_DIR when set, otherwise ../bin beside the test executable;
        // a tool that was not built skips its row rather than failing it.
        if (!QFileInfo(executable).isExecutable())
            QSKIP("programme non construit");
        // Both the native and the Portane settings files are damaged, so whichever layout the
        // program reads, it meets a broken file.
        for (const QString &cle : {CleNative, ClePortane}) {
            const QString f = FichierReglages(cle);
            QDir().mkpath(QFileInfo(f).absolutePath());
            QFile fichier(f);
            QVERIFY(fichier.open(QIODevice::WriteOnly));
            // The content is a group name with a percent escape, a group header with no closing
            // bracket, and a line of raw non-ASCII bytes before '='.
            fichier.write("[App%20Paths]\n[groupe sans fin\n\xff\xfe=\n");
        }
        QProcess p;
        p.start(executable, QStringList{"--calcul", "--json"} + arguments);
        // A program still running after 60 seconds fails the row.
        QVERIFY(p.waitForFinished(60000));
        // If standard output is not a JSON object, the object is empty, the message list stays
        // empty and dansLeJson is false.
        const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        const QString erreurs = QString::fromUtf8(p.readAllStandardError());
        QStringList messages;
        for (const QJsonValue &m : o.value(QStringLiteral("messages")).toArray())
            messages << m.toString();
        const bool dansLeJson = messages.join('\n').contains(QStringLiteral("Le fichier de réglages"));
        QCOMPARE(dansLeJson, ecritSonChemin);
        // The message may also appear on the error output, but only when it is in the JSON as
        // well.
        if (erreurs.contains(QStringLiteral("Le fichier de réglages")))
            QVERIFY2(dansLeJson, qPrintable(erreurs));
    }
};

QTEST_GUILESS_MAIN(TestReglagesEnLigne)
#include "tst_reglagesenligne.moc"
