// Predalle run from the command line: same calculation as the window, JSON and PDF out.

#include <QtTest>

#include "F_PRED.h"
#include "LigneCommandePred.h"

#include "EditNumerique.h"
#include "Messages.h"
#include "TestSupport.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Runs the built Predalle program as a child process with --calcul options and checks its exit
// code, its JSON or text output, its error text and any PDF it writes; lancer() gathers all of
// these in a Sortie. The same inputs are also typed into a TFPredalle window, to check that both
// paths give the same messages, lines and numbers. ExecuterLigneCommande is also called inside
// this process to show the command line creates no widget. init() clears the stored configuration
// before each test.
const QString MessagePortee
    = QStringLiteral("Pour une portée supérieure à 7,5 mètres, veuillez contacter notre bureau d'études.");

// One run's results: code -1 means the program did not finish in time, -2 that it did not exit
// normally.
struct Sortie {
    int code = -1;
    QByteArray sortie;
    QString erreurs;
    // Left empty unless --json was among the arguments.
    QJsonObject json;
};

Sortie lancer(const QStringList &arguments)
{
    QProcess p;
    p.setProgram(tavo::test::DossierProgrammes() + QStringLiteral("/Predalle"));
    p.setArguments(arguments);
    p.start();
    Sortie s;
    // Waits at most 60 s. On timeout the Sortie keeps code -1 and empty outputs.
    if (!p.waitForFinished(60000))
        return s;
    // An abnormal end gives -2, so a crash can never pass for exit code 0 or 2.
    s.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    s.sortie = p.readAllStandardOutput();
    s.erreurs = QString::fromUtf8(p.readAllStandardError());
    if (arguments.contains(QStringLiteral("--json")))
        s.json = QJsonDocument::fromJson(s.sortie).object();
    return s;
}

QStringList messages(const QJsonObject &o)
{
    QStringList l;
    // A missing messages key gives an empty array, hence an empty list.
    for (const auto &v : o.value(QStringLiteral("messages")).toArray())
        l << v.toString();
    return l;
}

QStringList calcul(const QString &portee, const QString &g, const QString &q, const QString &epaisseur,
                   const QString &continuite)
{
    // Every option is passed, ending with --json so lancer parses the output. Rows that must leave
    // an option out build their list by hand.
    return {QStringLiteral("--calcul"),
            QStringLiteral("--portee"),
            portee,
            QStringLiteral("--g"),
            g,
            QStringLiteral("--q"),
            q,
            QStringLiteral("--epaisseur"),
            epaisseur,
            QStringLiteral("--continuite"),
            continuite,
            QStringLiteral("--json")};
}

} // namespace

class TestLigneCommandePred : public QObject {
    Q_OBJECT
private slots:
    void init() { tavo::test::ViderConfiguration(); }

    void solutionTrouvee();
    void issues_data();
    void issues();
    void entreesRefusees_data();
    void entreesRefusees();
    void texteEtPdf();
    void sansFenetre();
    void memeResultatQueLaFenetre_data();
    void memeResultatQueLaFenetre();
};

void TestLigneCommandePred::solutionTrouvee()
{
    // Span given with a dot, continuity none.
    const Sortie s = lancer(calcul("6.20", "150", "250", "12", "0"));
    QCOMPARE(s.code, 0);
    QCOMPARE(messages(s.json), QStringList());
    const QJsonObject sol = s.json.value(QStringLiteral("solution")).toObject();
    QCOMPARE(sol.value(QStringLiteral("h")).toDouble(), 19.0);
    QCOMPARE(sol.value(QStringLiteral("issue")).toString(), QStringLiteral("trouvee"));
    QCOMPARE(sol.value(QStringLiteral("LEpaisseur")).toString(), QStringLiteral("Epaisseur du Plancher : 6 + 13 cm"));
    QCOMPARE(sol.value(QStringLiteral("LEpaisseurTotale")).toString(),
             QStringLiteral("Soit une épaisseur totale de : 19 cm"));
    QCOMPARE(sol.value(QStringLiteral("LPoidsPlancher")).toString(),
             QStringLiteral("Poids propre du plancher : 475 daN/m²"));
    QCOMPARE(sol.value(QStringLiteral("LFileEtaiement")).toString(),
             QStringLiteral("Etaiement minimum : 2 files d'étaiement"));
    // Numbers at full precision, in their shortest round-trip form.
    const QJsonObject v = s.json.value(QStringLiteral("valeurs")).toObject();
    // Exact double comparisons: the JSON must carry each value to the last bit, e.g.
    // 6770.245000000001 rather than a rounded 6770.245.
    QCOMPARE(v.value(QStringLiteral("M0")).toDouble(), 6770.245000000001);
    QCOMPARE(v.value(QStringLiteral("alpha")).toDouble(), 0.29205607476635514);
    QCOMPARE(v.value(QStringLiteral("Mt")).toDouble(), 6770.245000000001);
    QCOMPARE(v.value(QStringLiteral("Mr")).toDouble(), 12292.0);
    QCOMPARE(v.value(QStringLiteral("Vu")).toDouble(), 2808.6);
    QCOMPARE(v.value(QStringLiteral("Vr")).toDouble(), 5541.666666666667);
    QCOMPARE(v.value(QStringLiteral("f")).toDouble(), 1.0534011517713953);
    QCOMPARE(v.value(QStringLiteral("a1")).toDouble(), 0.0);
    QCOMPARE(v.value(QStringLiteral("a2")).toDouble(), 0.0);
    // Checked on the raw bytes too, so the printed form is the shortest one that reads back as the
    // same double.
    QVERIFY(s.sortie.contains("\"M0\": 6770.245000000001"));
}

void TestLigneCommandePred::issues_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("messagesAttendus");
    QTest::addColumn<QString>("issue");
    QTest::addColumn<double>("h");
    QTest::addColumn<QString>("files"); // empty: no result lines

    // 8 m gives the span message, yet with continuity 2 kept the search still finds 20 cm and 3
    // files.
    QTest::newRow("8 m des deux côtés: la continuité est gardée")
        << calcul("8", "150", "250", "12", "2") << QStringList{MessagePortee} << "trouvee" << 20.0
        << "Etaiement minimum : 3 files d'étaiement";
    QTest::newRow("7 m: 3 files") << calcul("7.00", "150", "250", "12", "2") << QStringList() << "trouvee" << 17.0
                                  << "Etaiement minimum : 3 files d'étaiement";
    // Without --epaisseur the search starts at 12. The comma span 6,2 gives the same 19 cm as 6.20
    // in solutionTrouvee.
    QTest::newRow("épaisseur absente: 12")
        << QStringList{"--calcul", "--portee", "6,2", "--g", "150", "--q", "250", "--json"} << QStringList()
        << "trouvee" << 19.0 << "Etaiement minimum : 2 files d'étaiement";
    // No thickness found: h holds the 36 cm reached and two messages are listed.
    QTest::newRow("il faudrait 36 cm")
        << calcul("9.6", "150", "250", "12", "0")
        << QStringList{MessagePortee,
                       QStringLiteral("Pour ce cas de charge, veuillez consulter notre bureau d'études.")}
        << "trop_epaisse" << 36.0 << "";
    // A 40 cm start is outside 12–35: range message, then too thick, with h staying 40.
    QTest::newRow("départ à 40 cm")
        << calcul("3", "150", "250", "40", "1")
        << QStringList{QStringLiteral("Cette épaisseur doit être un nombre compris entre 12 et 35 cm."),
                       QStringLiteral("Pour ce cas de charge, veuillez consulter notre bureau d'études.")}
        << "trop_epaisse" << 40.0 << "";
}

void TestLigneCommandePred::issues()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, messagesAttendus);
    QFETCH(QString, issue);
    QFETCH(double, h);
    QFETCH(QString, files);

    const Sortie s = lancer(arguments);
    // Exit 0 even when no thickness is found. Only refused inputs give 2.
    QCOMPARE(s.code, 0);
    QCOMPARE(messages(s.json), messagesAttendus);
    const QJsonObject sol = s.json.value(QStringLiteral("solution")).toObject();
    QCOMPARE(sol.value(QStringLiteral("issue")).toString(), issue);
    QCOMPARE(sol.value(QStringLiteral("h")).toDouble(), h);
    // QJsonValue::isNull is true only for an explicit JSON null, so the program must write these
    // keys as null rather than omit them.
    if (files.isEmpty()) {
        QVERIFY(sol.value(QStringLiteral("LFileEtaiement")).isNull());
        QVERIFY(s.json.value(QStringLiteral("valeurs")).isNull());
    } else {
        QCOMPARE(sol.value(QStringLiteral("LFileEtaiement")).toString(), files);
        QVERIFY(s.json.value(QStringLiteral("valeurs")).isObject());
    }
}

void TestLigneCommandePred::entreesRefusees_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("erreur");

    QTest::newRow("pas de portée") << QStringList{"--calcul", "--g", "150", "--q", "250", "--json"}
                                   << "Vous devez entrer une valeurs de portée";
    // With neither G nor Q, the error names the surcharge.
    QTest::newRow("ni G ni Q") << QStringList{"--calcul", "--portee", "6", "--json"}
                               << "Vous devez entrer une valeurs de Surcharge";
    QTest::newRow("portée en lettres") << calcul("six", "150", "250", "12", "0")
                                       << "« six » n'est pas une valeur numérique correcte.";
    // -5 and 0 both fail the range above 0 m and up to 100 m. Letters and nan fail as numbers
    // first.
    QTest::newRow("portée négative") << calcul("-5", "150", "250", "12", "0")
                                     << "La valeur « -5 » de --portee doit être supérieure à 0 m et au plus 100 m.";
    QTest::newRow("épaisseur NaN") << calcul("6", "150", "250", "nan", "0")
                                   << "« nan » n'est pas une valeur numérique correcte.";
    // Only 0, 1 and 2 are accepted for continuity.
    QTest::newRow("continuité inconnue") << calcul(
        "6", "150", "250", "12",
        "3") << "La valeur « 3 » de --continuite n'est pas admise (valeurs possibles : 0, 1, 2).";
    QTest::newRow("portée nulle") << calcul("0", "150", "250", "12", "0")
                                  << "La valeur « 0 » de --portee doit être supérieure à 0 m et au plus 100 m.";
    // No --json here: the error can only be read from the error output.
    QTest::newRow("option inconnue") << QStringList{"--calcul", "--portee", "6", "--largeur", "3"}
                                     << "Option inconnue : --largeur";
}

void TestLigneCommandePred::entreesRefusees()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, erreur);
    const Sortie s = lancer(arguments);
    // Every refused input ends with code 2.
    QCOMPARE(s.code, 2);
    QVERIFY2(s.erreurs.contains(erreur), qPrintable(s.erreurs));
    // Only for rows with --json whose output parsed: the first message must be the error itself,
    // and solution and valeurs must be null.
    if (!s.json.isEmpty()) {
        QVERIFY(s.json.value(QStringLiteral("solution")).isNull());
        QVERIFY(s.json.value(QStringLiteral("valeurs")).isNull());
        QCOMPARE(messages(s.json).value(0), erreur);
    }
}

void TestLigneCommandePred::texteEtPdf()
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("fiche.pdf"));
    // Without --json the text output is the messages, then the four result lines, one per line.
    Sortie s = lancer({"--calcul", "--portee", "8", "--g", "150", "--q", "250", "--continuite", "1", "--pdf", fichier});
    QCOMPARE(s.code, 0);
    QCOMPARE(QString::fromUtf8(s.sortie).split('\n', Qt::SkipEmptyParts),
             (QStringList{MessagePortee, "Epaisseur du Plancher : 6 + 19 cm", "Soit une épaisseur totale de : 25 cm",
                          "Poids propre du plancher : 625 daN/m²", "Etaiement minimum : 3 files d'étaiement"}));
    QFile pdf(fichier);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Only the file signature is checked.
    QVERIFY(pdf.read(5) == "%PDF-");

    // No thickness found: no sheet, said on the error output.
    const QString autre = dossier.filePath(QStringLiteral("rien.pdf"));
    // 9,6 m finds no thickness: still exit 0, but no file and a note on the error output.
    s = lancer({"--calcul", "--portee", "9.6", "--g", "150", "--q", "250", "--pdf", autre});
    QCOMPARE(s.code, 0);
    QVERIFY(!QFile::exists(autre));
    QVERIFY(s.erreurs.contains(QStringLiteral("le fichier PDF n'est pas écrit")));

    s = lancer({"--help"});
    QCOMPARE(s.code, 0);
    QVERIFY(s.sortie.contains("--continuite"));
}

void TestLigneCommandePred::sansFenetre()
{
    // The command line fills a study and prints the sheet without creating a
    // single widget.
    QVERIFY(QApplication::allWidgets().isEmpty());
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("fiche.pdf"));
    // ExecuterLigneCommande returns the exit code: 0 for a result or for a search without one, 2
    // for refused inputs.
    QCOMPARE(ExecuterLigneCommande({"--calcul", "--portee", "6,2", "--g", "150", "--q", "250", "--pdf", fichier}), 0);
    QVERIFY(QFile::exists(fichier));
    QCOMPARE(ExecuterLigneCommande({"--calcul", "--portee", "9,6", "--g", "150", "--q", "250"}), 0);
    QCOMPARE(ExecuterLigneCommande({"--calcul", "--g", "150"}), 2);
    QVERIFY(QApplication::allWidgets().isEmpty());
}

void TestLigneCommandePred::memeResultatQueLaFenetre_data()
{
    QTest::addColumn<QStringList>("entrees"); // span, G, Q, thickness, continuity
    QTest::newRow("trouvé") << QStringList{"6.20", "150", "250", "12", "1"};
    // Thickness empty: left out of the arguments, while the window gets an empty edit.
    QTest::newRow("8 m") << QStringList{"8", "150.6", "250", "", "2"};
    QTest::newRow("départ sous 12") << QStringList{"3", "150", "250", "6,5", "0"};
    QTest::newRow("trop épais") << QStringList{"9,6", "150", "250", "12", "0"};
    // Zero loads for both G and Q.
    QTest::newRow("pas de charge") << QStringList{"6", "0", "0", "12", "0"};
}

void TestLigneCommandePred::memeResultatQueLaFenetre()
{
    QFETCH(QStringList, entrees);
    QStringList arguments{"--calcul", "--portee", entrees[0], "--g", entrees[1], "--q", entrees[2]};
    // Only a non-empty thickness is passed, so the program applies its own default as the window
    // does for an empty edit.
    if (!entrees[3].isEmpty())
        arguments << "--epaisseur" << entrees[3];
    arguments << "--continuite" << entrees[4] << "--json";
    const Sortie s = lancer(arguments);

    TFPredalle f;
    // Created after the window is built, so only the calculation's messages are compared with the
    // program's.
    tavo::EnregistreurMessages rec;
    // setText only, without montrer(), so the window gets exactly the raw strings given on the
    // command line.
    f.EPortee->setText(entrees[0]);
    f.ECharge->setText(entrees[1]);
    f.ESurcharge->setText(entrees[2]);
    f.ELargeur->setText(entrees[3]);
    QRadioButton *options[] = {f.RBAucunCote, f.RBUnCote, f.RBDeuxCote};
    options[entrees[4].toInt()]->click();
    f.SBCalculer->click();

    QCOMPARE(messages(s.json), rec.textes());
    const QJsonObject sol = s.json.value(QStringLiteral("solution")).toObject();
    if (f.resultat()) {
        QCOMPARE(sol.value(QStringLiteral("LEpaisseur")).toString(), f.LEpaisseur->text());
        QCOMPARE(sol.value(QStringLiteral("LEpaisseurTotale")).toString(), f.LEpaisseurTotale->text());
        QCOMPARE(sol.value(QStringLiteral("LPoidsPlancher")).toString(), f.LPoidsPlancher->text());
        QCOMPARE(sol.value(QStringLiteral("LFileEtaiement")).toString(), f.LFileEtaiement->text());
        const QJsonObject v = s.json.value(QStringLiteral("valeurs")).toObject();
        const auto &w = f.etude().valeurs();
        // == demands bit equality, stricter than QCOMPARE's fuzzy double comparison.
        for (auto [cle, valeur] : {std::pair{"M0", w.M0}, std::pair{"alpha", w.Alpha}, std::pair{"Mt", w.Mt},
                                   std::pair{"Mr", w.Mr}, std::pair{"Vu", w.Vu}, std::pair{"Vr", w.Vr},
                                   std::pair{"f", w.f}, std::pair{"a1", w.a1}, std::pair{"a2", w.a2}})
            QVERIFY2(v.value(QLatin1String(cle)).toDouble() == valeur, cle); // to the last digit
    } else {
        QVERIFY(s.json.value(QStringLiteral("valeurs")).isNull());
    }
    // h is compared whenever a search ran, even without a result. With no search the whole
    // solution must be null.
    if (f.etude().rechercheFaite())
        QCOMPARE(sol.value(QStringLiteral("h")).toDouble(), f.etude().valeurs().h);
    else
        QVERIFY(s.json.value(QStringLiteral("solution")).isNull());
}

QTEST_MAIN(TestLigneCommandePred)
#include "tst_lignecommandepred.moc"
