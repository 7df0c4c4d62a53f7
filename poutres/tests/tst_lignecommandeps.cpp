// PoutreS from the command line: the program itself, run offscreen, with its
// JSON, its exit status, its refusals and its PDF.

#include <QtTest>

#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Resultat {
    int code = -1;
    QJsonObject json;
    QString sortie;
    QString erreur;
};

// Starts the PoutreS program found in the test programs folder and waits up to 60 s for it to
// exit. On timeout the result keeps code -1 and empty fields, so every later comparison fails.
// Otherwise it keeps the exit code, both output streams decoded as UTF-8, and standard output
// parsed as JSON. When the output is not a JSON object, json stays empty and value() returns null.
Resultat lancer(const QStringList &arguments)
{
    QProcess p;
    p.start(tavo::test::DossierProgrammes() + QStringLiteral("/PoutreS"), arguments);
    Resultat r;
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitCode();
    r.sortie = QString::fromUtf8(p.readAllStandardOutput());
    r.erreur = QString::fromUtf8(p.readAllStandardError());
    r.json = QJsonDocument::fromJson(r.sortie.toUtf8()).object();
    return r;
}

// Builds the common base of a JSON calculation. Tests append floor, wall or roof options with
// operator<<, for example "--plancher1" followed by "4,227,100,150".
QStringList calcul(const QString &portee, const QString &poutre, const QString &plancher)
{
    return {"--calcul", "--json", "--portee", portee, "--poutre", poutre, "--plancher-associe", plancher};
}

} // namespace

class TestLigneCommandePS : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, so saved settings from one run cannot change the results of
    // the next.
    void init() { tavo::test::ViderConfiguration(); }

    void exemple();
    void neConvientPas();
    void refus_data();
    void refus();
    void pdf();
    void texteSimple();
};

void TestLigneCommandePS::exemple()
{
    // A beam with a floor on each side, spans 4 and 3.5. The expected values below are the
    // program's own outputs for this case.
    const Resultat r = lancer(calcul("4.00", "20x20", "0") << "--plancher1"
                                                           << "4,227,100,150"
                                                           << "--plancher2"
                                                           << "3.5,227,100,150");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.json.value("messages").toArray().size(), 0);
    QCOMPARE(r.json.value("convient").toBool(), true);
    // The displayed total is G = 1226.25 rounded, with a space as thousands separator and left
    // padding. It is compared untrimmed, so its width matters too.
    QCOMPARE(r.json.value("LbGtotal").toString(), QStringLiteral("  1 226"));
    // Q = 562.5 is displayed as 563. It is trimmed because only the number is checked, not its
    // padding.
    QCOMPARE(r.json.value("LbQtotal").toString().trimmed(), QStringLiteral("563"));
    QCOMPARE(r.json.value("Label36").toString(), QStringLiteral("2 barres HA 10  Longueur:  1,10m"));
    QCOMPARE(r.json.value("Label37").toString(), QStringLiteral("2 barres HA 10  Longueur:  2,60m"));
    QCOMPARE(r.json.value("etaiement").toArray().first().toString(),
             QStringLiteral("poutre étayée au centre de la portée"));
    const QJsonObject v = r.json.value("valeurs").toObject();
    QCOMPARE(v.value("G").toDouble(), 1226.25);
    QCOMPARE(v.value("Q").toDouble(), 562.5);
    QCOMPARE(v.value("L2").toDouble(), 3.5);
    QCOMPARE(v.value("n").toDouble(), 10.0);
    QCOMPARE(v.value("beff").toDouble(), 100.0);
    // Mr and As_rive are compared with a tolerance rather than QCOMPARE, because they come from
    // floating-point calculation.
    QVERIFY(qAbs(v.value("Mr").toDouble() - 13634.07) < 0.006);
    QVERIFY(qAbs(v.value("As_rive").toDouble() - 0.6308) < 0.0001);
    // The count pins the exact set of exported values: adding or removing a key in the program
    // breaks this test.
    QCOMPARE(v.keys().size(), 22);
}

void TestLigneCommandePS::neConvientPas()
{
    // No element, floor 12+4: the compressed block leaves the floor.
    const Resultat r = lancer(calcul("4", "20x20", "0"));
    // An unsuitable beam is still a normal run with exit code 0. The refusal is reported through
    // convient and messages, not through the exit status.
    QCOMPARE(r.code, 0);
    QCOMPARE(r.json.value("convient").toBool(), false);
    QCOMPARE(r.json.value("messages").toArray().first().toString(),
             QStringLiteral("La poutre ne convient pas pour ce cas de charge"));
    // With no solution, the rebar label and Mr are left out of the JSON rather than written empty,
    // while the moment M (270) is still exported.
    QVERIFY(r.json.value("Label36").isNull());
    QVERIFY(r.json.value("valeurs").toObject().value("Mr").isNull());
    QCOMPARE(r.json.value("valeurs").toObject().value("M").toDouble(), 270.0);

    // The single wall under both roof slopes, twin beams.
    const Resultat u = lancer(calcul("2.00", "7.5x15", "1") << "--plancher2"
                                                            << "3,260,50,150"
                                                            << "--mur"
                                                            << "5"
                                                            << "--couverture5"
                                                            << "4,60,0,35"
                                                            << "--couverture6"
                                                            << "4,60,0,35");
    QCOMPARE(u.code, 0);
    // Expected G = 3·310/2 + 1500 + 2·4·60/2 = 465 + 1500 + 240 = 2205.
    QCOMPARE(u.json.value("valeurs").toObject().value("G").toDouble(), 3 * 310 / 2.0 + 1500 + 2 * 4 * 60 / 2.0);
    // Only floor 2 is given, so the left length L1 is exported as 0.
    QCOMPARE(u.json.value("valeurs").toObject().value("L1").toDouble(), 0.0);
}

void TestLigneCommandePS::refus_data()
{
    // Each row gives a command line that must be refused and a substring expected in standard
    // error.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("mur sans plancher") << (calcul("4", "20x20", "0") << "--mur1"
                                                                     << "2.5")
                                       << "il doit y avoir obligatoirement un plancher associé à la poutre";
    QTest::newRow("toiture sur le mur 1") << (calcul("4", "20x20", "0") << "--plancher1"
                                                                        << "4,227,0,150"
                                                                        << "--mur1"
                                                                        << "2.5"
                                                                        << "--couverture5"
                                                                        << "4,60,0,35")
                                          << "Le mur porteur doit être sélectionné avant de sélectionner la couverture";
    QTest::newRow("mur unique et étage") << (calcul("4", "20x20", "0") << "--plancher1"
                                                                       << "4,227,0,150"
                                                                       << "--mur"
                                                                       << "5"
                                                                       << "--plancher3"
                                                                       << "4,227,0,150")
                                         << "mur unique";
    QTest::newRow("plancher à trois valeurs") << (calcul("4", "20x20", "0") << "--plancher1"
                                                                            << "4,227,0")
                                              << "4 nombres";
    QTest::newRow("donnée illisible") << (calcul("4", "20x20", "0") << "--plancher1"
                                                                    << "4,abc,0,150")
                                      << "Il manque des données pour lancer le calcul";
    QTest::newRow("sans poutre") << QStringList{"--calcul", "--portee", "4", "--plancher-associe", "0"}
                                 << "Vous devez sélectionner un type de poutre.";
    QTest::newRow("sans portée") << QStringList{"--calcul", "--poutre", "20x20", "--plancher-associe", "0"}
                                 << "Il manque des données pour lancer le calcul";
    // The unknown section is only checked through the option name "--poutre" that appears in the
    // error.
    QTest::newRow("poutre inconnue") << calcul("4", "30x30", "0") << "--poutre";
    QTest::newRow("option inconnue") << (calcul("4", "20x20", "0") << "--plancher7"
                                                                   << "1,1,1,1")
                                     << "plancher7";
    QTest::newRow("portée nulle") << (calcul("0", "20x20", "0") << "--plancher1"
                                                                << "4,227,0,150")
                                  << "La valeur « 0 » de --portee doit être supérieure à 0 m et au plus 100 m.";
    QTest::newRow("plancher répété") << (calcul("4", "20x20", "0") << "--plancher1"
                                                                   << "4,227,0,150"
                                                                   << "--plancher1"
                                                                   << "5,227,0,150")
                                     << "L'option --plancher1 est donnée plusieurs fois";
}

// Every refusal must end with exit code 2, unlike an unsuitable beam, which exits with 0.
void TestLigneCommandePS::refus()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Resultat r = lancer(arguments);
    // The actual error text is passed to QVERIFY2 so a failing row shows what the program printed.
    QCOMPARE(r.code, 2);
    QVERIFY2(r.erreur.contains(message), qPrintable(r.erreur));
    // Asked for, the JSON is written whenever the refusal is found.
    if (!arguments.contains(QStringLiteral("--json")))
        return;
    const QJsonArray messages = r.json.value("messages").toArray();
    QVERIFY2(!messages.isEmpty() && messages.last().toString().contains(message), qPrintable(r.erreur));
    // The default is true, so a JSON without a convient key fails here instead of passing as
    // false.
    QCOMPARE(r.json.value("convient").toBool(true), false);
}

// The same span and beam are run with associated floor 1, which gives a PDF, and with 0, which
// neConvientPas shows is unsuitable. The unsuitable run must still exit 0, write no file, and
// mention PDF on standard error.
void TestLigneCommandePS::pdf()
{
    // The temporary folder and both files are removed when the test returns.
    QTemporaryDir dossier;
    const QString oui = dossier.filePath("oui.pdf");
    const QString non = dossier.filePath("non.pdf");
    const Resultat r = lancer(calcul("4", "20x20", "1") << "--pdf" << oui);
    QCOMPARE(r.code, 0);
    QFile f(oui);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Only the PDF header is checked, not the page content.
    QVERIFY(f.read(4) == "%PDF");
    const Resultat n = lancer(calcul("4", "20x20", "0") << "--pdf" << non);
    QCOMPARE(n.code, 0);
    QVERIFY(!QFile::exists(non));
    QVERIFY(n.erreur.contains("PDF"));
}

void TestLigneCommandePS::texteSimple()
{
    // Without --json the result is plain text on standard output, checked line by line for
    // fragments.
    const Resultat r = lancer({"--calcul", "--portee", "4", "--poutre", "20x20", "--plancher-associe", "1"});
    QCOMPARE(r.code, 0);
    for (const char *ligne :
         {"Cette poutre convient avec comme aciers en chapeaux : ",
          "Aciers de chapeau en rive: 2 barres HA 10  Longueur:  1,10m", "poutre étayée au centre de la portée"})
        QVERIFY2(r.sortie.contains(QString::fromUtf8(ligne)), qPrintable(r.sortie));
    // --help must succeed and list the options, here checked through --plancher-associe.
    const Resultat aide = lancer({"--help"});
    QCOMPARE(aide.code, 0);
    QVERIFY(aide.sortie.contains("--plancher-associe"));
}

// A test main without a GUI: the widgets are not needed, only the child process.
QTEST_GUILESS_MAIN(TestLigneCommandePS)
#include "tst_lignecommandeps.moc"
