// Sommier run from the command line, as a separate program over the test's
// own catalogue: the worked case in JSON, the inputs that stop it, the
// no-beam answer, a catalogue error, the PDF and the usage.

#include "Catalogue.h"
#include "TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using tavo::Catalogue;

namespace {

// Arguments of the worked case. The rows of entreesEtIssues_data edit this list by index: 1–2 are
// --portee and its value, 3–4 are --plancher and its value, 5–6 are --epaisseur and its value, and
// 8 is the --gauche value. Reordering or inserting entries shifts those rows onto other flags.
const QStringList CasType{
    QStringLiteral("--calcul"),
    QStringLiteral("--portee"),
    QStringLiteral("5.50"),
    QStringLiteral("--plancher"),
    QStringLiteral("0"),
    QStringLiteral("--epaisseur"),
    QStringLiteral("20"),
    QStringLiteral("--gauche"),
    QStringLiteral("5.00,260,100,250"),
    QStringLiteral("--droite"),
    QStringLiteral("4.00,260,100,250"),
};

// Result of one run. code stays -1 when the program does not finish within the wait, and becomes
// -2 when it crashes, so neither can be confused with the program's own codes 0, 2 and 3.
struct Sortie {
    int code = -1;
    QJsonObject json;
    QString erreur;
    QString texte;
};

// Starts Sommier from the folder of built programs and waits up to 60 s. Both streams are read
// only after the program has ended, and standard output is kept twice: as raw text for --pdf and
// --help runs, and parsed as JSON for --json runs.
Sortie lancer(const QStringList &arguments)
{
    QProcess p;
    p.start(tavo::test::DossierProgrammes() + QStringLiteral("/Sommier"), arguments);
    Sortie s;
    if (!p.waitForFinished(60000))
        return s;
    // exitCode() has meaning only after a normal exit, so a crash is mapped to -2 and cannot read
    // as a success.
    s.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    const QByteArray sortie = p.readAllStandardOutput();
    s.texte = QString::fromUtf8(sortie);
    // When standard output is not a JSON object, fromJson yields a null document and object() an
    // empty one. Every lookup on it then returns an undefined value, which fails the isNull()
    // checks below.
    s.json = QJsonDocument::fromJson(sortie).object();
    s.erreur = QString::fromUtf8(p.readAllStandardError());
    return s;
}

} // namespace

class TestLigneCommandePI : public QObject {
    Q_OBJECT

private slots:
    void init();
    void casTypeEnJson();
    void sansPlancherAssocie();
    void entreesEtIssues_data();
    void entreesEtIssues();
    void erreurDuCatalogue();
    void ligneInutilisable_data();
    void ligneInutilisable();
    void pdfEtAide();
};

// QtTest calls this before each test function. Each test therefore starts from the same three
// Poutre rows, whose heights HP are 20, 30 and 50.
void TestLigneCommandePI::init()
{
    tavo::test::ViderConfiguration();
    // The test's own catalogue, with the rows of the worked case in table order.
    QVERIFY(Catalogue::ConnecterCatalogue());
    QVERIFY(tavo::test::ExecuterCatalogue(QStringLiteral("DELETE FROM Poutre")));
    QVERIFY(tavo::test::ExecuterCatalogue(
        QStringLiteral("INSERT INTO Poutre (Num_Ordre, NbFils, HA, HF, HP, BP) VALUES (1, 4, 4, 6, 20, 20)")));
    QVERIFY(tavo::test::ExecuterCatalogue(
        QStringLiteral("INSERT INTO Poutre (Num_Ordre, NbFils, HA, HF, HP, BP) VALUES (2, 8, 5, 8, 30, 25)")));
    QVERIFY(tavo::test::ExecuterCatalogue(
        QStringLiteral("INSERT INTO Poutre (Num_Ordre, NbFils, HA, HF, HP, BP) VALUES (3, 12, 5, 8, 50, 30)")));
    // The test's own connection is closed before any program is started.
    Catalogue::Deconnecter();
}

// The worked case must succeed with no message and pick the row of Num_Ordre 2 inserted by init (8
// wires, HA 5, HF 8, HP 30, BP 25).
void TestLigneCommandePI::casTypeEnJson()
{
    const Sortie s = lancer(CasType + QStringList{QStringLiteral("--json")});
    QCOMPARE(s.code, 0);
    QCOMPARE(s.json.value(QStringLiteral("messages")).toArray().size(), 0);

    const QJsonObject sol = s.json.value(QStringLiteral("solution")).toObject();
    QCOMPARE(sol.value(QStringLiteral("NbFils")).toInt(), 8);
    QCOMPARE(sol.value(QStringLiteral("HA")).toDouble(), 5.0);
    QCOMPARE(sol.value(QStringLiteral("HF")).toDouble(), 8.0);
    QCOMPARE(sol.value(QStringLiteral("HP")).toDouble(), 30.0);
    QCOMPARE(sol.value(QStringLiteral("BP")).toDouble(), 25.0);
    QCOMPARE(sol.value(QStringLiteral("designation")).toString(), QStringLiteral("25 x 30 (Retombée)"));
    QCOMPARE(sol.value(QStringLiteral("LbGtotal")).toString(), QStringLiteral("1 620"));
    QCOMPARE(sol.value(QStringLiteral("LbQtotal")).toString(), QStringLiteral("1 125"));
    QCOMPARE(sol.value(QStringLiteral("LbEtaiPoutre")).toString(),
             QStringLiteral("Poutre  étayée au 2/5 et 3/5 de la portée"));
    QCOMPARE(sol.value(QStringLiteral("LbEtaiPlancher")).toString(),
             QStringLiteral("plancher étayé au centre de sa portée"));
    QCOMPARE(sol.value(QStringLiteral("Label36")).toString(), QStringLiteral("2 barres HA 10  Longueur:  1,40m"));
    QCOMPARE(sol.value(QStringLiteral("Label37")).toString(), QStringLiteral("2 barres HA 14  Longueur:  3,35m"));

    // Numbers at full precision.
    const QJsonObject v = s.json.value(QStringLiteral("valeurs")).toObject();
    // These agree with half the sum of both floor spans times the loads: (5 + 4) / 2 = 4.5, 4.5 ×
    // (260 + 100) = 1620 and 4.5 × 250 = 1125.
    QCOMPARE(v.value(QStringLiteral("G")).toDouble(), 1620.0);
    QCOMPARE(v.value(QStringLiteral("Q")).toDouble(), 1125.0);
    QCOMPARE(v.value(QStringLiteral("L1")).toDouble(), 5.0);
    QCOMPARE(v.value(QStringLiteral("L2")).toDouble(), 4.0);
    QCOMPARE(v.value(QStringLiteral("e")).toDouble(), 20.0);
    QCOMPARE(v.value(QStringLiteral("t")).toDouble(), 12.0);
    QCOMPARE(v.value(QStringLiteral("beff")).toDouble(), 105.0);
    QCOMPARE(v.value(QStringLiteral("M")).toDouble(), 16245.66796875);
    // The 8 here is the NbFils of the chosen row.
    QCOMPARE(v.value(QStringLiteral("F")).toDouble(), 8 * 5701.85 / 1.15);
    QVERIFY(qAbs(v.value(QStringLiteral("Mr")).toDouble() - 17823.668946390455) < 1e-8);
    QCOMPARE(v.value(QStringLiteral("Vr")).toDouble(), 30375.0);
    QCOMPARE(v.value(QStringLiteral("V")).toDouble(), 11815.03125);
    // QJsonObject::value gives an undefined value for an absent key, and isNull() is false for it.
    // Mser and R must therefore be written as explicit JSON nulls in this case, while the no-floor
    // case gives them numbers.
    QVERIFY(v.value(QStringLiteral("Mser")).isNull());
    QVERIFY(v.value(QStringLiteral("R")).isNull());
    // As_cont is twice As_rive (2 × 1.35312… = 2.70625…).
    QVERIFY(qAbs(v.value(QStringLiteral("As_rive")).toDouble() - 1.3531290995127436) < 1e-12);
    QVERIFY(qAbs(v.value(QStringLiteral("As_cont")).toDouble() - 2.7062581990254873) < 1e-12);
    // 5.5 / 5 + 0.3 = 1.40, the length shown in Label36. l_cont, 3.35, is the one shown in
    // Label37.
    QCOMPARE(v.value(QStringLiteral("l_rive")).toDouble(), 5.5 / 5 + 0.3);
    QCOMPARE(v.value(QStringLiteral("l_cont")).toDouble(), 3.35);
}

// --plancher 5 with --lineaire gives no floor spans. The associated thickness is then 0, and the
// effective width falls back to the beam's own BP.
void TestLigneCommandePI::sansPlancherAssocie()
{
    // The linear load alone: no associated floor, no floor propping, no hat steel.
    const Sortie s = lancer({QStringLiteral("--calcul"), QStringLiteral("--portee"), QStringLiteral("4"),
                             QStringLiteral("--plancher"), QStringLiteral("5"), QStringLiteral("--lineaire"),
                             QStringLiteral("1000,500"), QStringLiteral("--json")});
    QCOMPARE(s.code, 0);
    const QJsonObject sol = s.json.value(QStringLiteral("solution")).toObject();
    QCOMPARE(sol.value(QStringLiteral("LbEtaiPoutre")).toString(),
             QStringLiteral("Poutre sans étais, hors calages d'about"));
    for (const QString &n : {QStringLiteral("LbEtaiPlancher"), QStringLiteral("Label36"), QStringLiteral("Label37")})
        QVERIFY2(sol.value(n).isNull(), qPrintable(n));
    const QJsonObject v = s.json.value(QStringLiteral("valeurs")).toObject();
    QCOMPARE(v.value(QStringLiteral("e")).toDouble(), 0.0);
    QCOMPARE(v.value(QStringLiteral("beff")).toDouble(), sol.value(QStringLiteral("BP")).toDouble());
    // The chosen beam's R must cover the service moment Mser.
    QVERIFY(v.value(QStringLiteral("R")).toDouble() >= v.value(QStringLiteral("Mser")).toDouble());
}

// Code 2 means the input is refused, and code 0 with the no-beam message means the calculation ran
// but no row fits. An empty message marks refusals made while reading the flags, whose wording is
// not fixed here.
void TestLigneCommandePI::entreesEtIssues_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    const QString aucune = QStringLiteral(
        "Aucune poutre ne convient avec ces hypothèses, modifiez les ou contacter notre bureau d'études");
    QStringList sansPortee = CasType;
    // remove(1, 2) drops "--portee" and "5.50" together, so the list stays in flag/value pairs.
    sansPortee.remove(1, 2);
    QTest::newRow("portée manquante") << sansPortee << 2 << QStringLiteral("Vous devez donner la portée de la poutre");
    QStringList sansPlancher = CasType;
    sansPlancher.remove(3, 2);
    QTest::newRow("plancher manquant")
        << sansPlancher << 2
        << QStringLiteral("Vous devez sélectionner un plancher associé à la poutre ou \"pas de plancher associé\".");
    QStringList sansEpaisseur = CasType;
    sansEpaisseur.remove(5, 2);
    QTest::newRow("épaisseur manquante")
        << sansEpaisseur << 2
        << QStringLiteral(
               "Vous devez l'épaisseur du plancher associé à la poutre ou sélectionner \"pas de plancher associé\".");
    // A floor type and thickness are given, but neither --gauche nor --droite, so no floor is
    // defined.
    QTest::newRow("rien de dessiné")
        << QStringList{QStringLiteral("--calcul"),   QStringLiteral("--portee"), QStringLiteral("5"),
                       QStringLiteral("--plancher"), QStringLiteral("2"),        QStringLiteral("--epaisseur"),
                       QStringLiteral("20")}
        << 2 << QStringLiteral("Vous devez définir, en cliquant sur le schéma, le plancher associé à la poutre.");
    QStringList portee = CasType;
    portee[2] = QStringLiteral("5,5x");
    QTest::newRow("pas un nombre") << portee << 2 << QStringLiteral("Il manque des données pour lancer le calcul");
    QStringList poidsVide = CasType;
    // An empty second field of the floor value is the missing self weight.
    poidsVide[8] = QStringLiteral("5.00,,100,250");
    QTest::newRow("poids propre vide") << poidsVide << 2
                                       << QStringLiteral("Vous devez entrer le poids propre de l'élément");
    QStringList lourd = CasType;
    // A load of 90000 leaves none of the three rows strong enough. The program still exits 0 and
    // reports it only as a message.
    lourd[8] = QStringLiteral("5.00,260,90000,250");
    QTest::newRow("aucune poutre") << lourd << 0 << aucune;
    // 55 is accepted as a value but exceeds the largest HP, 50, so the search finds nothing (code
    // 0). 33 on the next row is instead refused while reading the flags (code 2).
    QTest::newRow("retombée au-delà de toutes")
        << CasType + QStringList{QStringLiteral("--retombee"), QStringLiteral("55")} << 0 << aucune;
    QTest::newRow("retombée hors liste") << CasType + QStringList{QStringLiteral("--retombee"), QStringLiteral("33")}
                                         << 2 << QString();
    QTest::newRow("option inconnue") << CasType + QStringList{QStringLiteral("--hauteur"), QStringLiteral("30")} << 2
                                     << QString();
    QStringList epaisse = CasType;
    epaisse[6] = QStringLiteral("1000");
    QTest::newRow("épaisseur que l'écran ne peut relire") << epaisse << 2 << QString();
    QStringList nulle = CasType;
    nulle[2] = QStringLiteral("0");
    // Refused by its flag's range, before the window's own rule (which the
    // window test shows refusing it too).
    QTest::newRow("portée nulle") << nulle << 2
                                  << QStringLiteral("La valeur « 0 » de --portee doit être supérieure à 0 m et au plus 100 m.");
    // The same flag given twice is refused rather than letting one value win.
    QTest::newRow("portée répétée") << CasType + QStringList{QStringLiteral("--portee"), QStringLiteral("9")} << 2
                                    << QString();
}

void TestLigneCommandePI::entreesEtIssues()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    const Sortie s = lancer(arguments + QStringList{QStringLiteral("--json")});
    QCOMPARE(s.code, code);
    // Refusals made while reading the flags carry a single reason. It must appear both on standard
    // error and as the only entry of the JSON messages.
    if (message.isEmpty()) {
        // Refused before any calculation: a French reason on standard error,
        // and the JSON asked for, holding that reason.
        QVERIFY(!s.erreur.trimmed().isEmpty());
        const QJsonArray messages = s.json.value(QStringLiteral("messages")).toArray();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(s.erreur.contains(messages.first().toString()), qPrintable(s.erreur));
        QVERIFY(s.json.value(QStringLiteral("solution")).isNull());
        return;
    }
    // Exact comparison: the program must give this one message and no other.
    QCOMPARE(s.json.value(QStringLiteral("messages")).toArray(), QJsonArray{message});
    QVERIFY(s.json.value(QStringLiteral("solution")).isNull());
    QVERIFY(s.json.value(QStringLiteral("valeurs")).isNull());
    // Only refusals repeat the message on standard error. The no-beam rows exit 0 and are not
    // checked there.
    if (code == 2)
        QVERIFY(s.erreur.contains(message));
}

// With the Poutre table dropped, the program must stop with code 3, name the table on standard
// error and still write JSON whose solution is an explicit null.
void TestLigneCommandePI::erreurDuCatalogue()
{
    QVERIFY(Catalogue::ConnecterCatalogue());
    QVERIFY(tavo::test::ExecuterCatalogue(QStringLiteral("DROP TABLE Poutre")));
    Catalogue::Deconnecter();
    const Sortie s = lancer(CasType + QStringList{QStringLiteral("--json")});
    QCOMPARE(s.code, 3);
    QVERIFY(s.erreur.contains(QStringLiteral("Poutre")));
    QVERIFY(s.json.value(QStringLiteral("solution")).isNull());
}

// A beam row whose steel height is empty, or any number the check needs, is
// never read as 0 (which would let a smaller beam through): the search stops.
void TestLigneCommandePI::ligneInutilisable_data()
{
    QTest::addColumn<QString>("modification");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("HA vide") << "UPDATE Poutre SET HA = NULL WHERE Num_Ordre = 2" << QStringList()
                             << "La ligne de Num_Ordre 2 de la table « Poutre » du catalogue ne peut pas servir au "
                                "calcul : le champ « HA » est vide.";
    // --retombee 30 matches the HP of row 2, so it is that altered row the search reads.
    QTest::newRow("fils en lettres, retombée imposée")
        << "UPDATE Poutre SET NbFils = 'huit' WHERE Num_Ordre = 2"
        << QStringList{QStringLiteral("--retombee"), QStringLiteral("30")}
        << "le champ « NbFils » contient « huit », qui n'est pas un nombre.";
}

void TestLigneCommandePI::ligneInutilisable()
{
    QFETCH(QString, modification);
    QFETCH(QStringList, options);
    QFETCH(QString, attendu);
    // A server's number field holds no letters: only the embedded catalogue,
    // which keeps what it is given, can hold that row.
    if (modification.contains(QStringLiteral("'huit'")) && !tavo::test::BaseServeurEssai().isEmpty())
        QSKIP("un champ numérique du serveur n'accepte pas de lettres");
    QVERIFY(Catalogue::ConnecterCatalogue());
    QVERIFY(tavo::test::ExecuterCatalogue(modification));
    Catalogue::Deconnecter();
    const Sortie s = lancer(CasType + options + QStringList{QStringLiteral("--json")});
    // An unusable row stops the run with code 3, the same code as a missing table, and not with
    // the no-beam answer.
    QCOMPARE(s.code, 3);
    QVERIFY(s.json.value(QStringLiteral("solution")).isNull());
    const QJsonArray messages = s.json.value(QStringLiteral("messages")).toArray();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().toString().contains(attendu), qPrintable(messages.first().toString()));
    QVERIFY(s.erreur.contains(attendu));
}

// Without --json, standard output is plain text, so the designation is searched in texte. The PDF
// is checked only by its first five bytes, the "%PDF-" header. The temporary folder and its file
// are removed when dossier goes out of scope.
void TestLigneCommandePI::pdfEtAide()
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("sommier.pdf"));
    const Sortie s = lancer(CasType + QStringList{QStringLiteral("--pdf"), fichier});
    QCOMPARE(s.code, 0);
    QVERIFY(s.texte.contains(QStringLiteral("25 x 30 (Retombée)")));
    QFile pdf(fichier);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");

    // --help must exit 0 and list each main flag.
    const Sortie aide = lancer({QStringLiteral("--help")});
    QCOMPARE(aide.code, 0);
    for (const QString &option : {QStringLiteral("--portee"), QStringLiteral("--plancher"), QStringLiteral("--gauche"),
                                  QStringLiteral("--lineaire"), QStringLiteral("--retombee"), QStringLiteral("--pdf")})
        QVERIFY2(aide.texte.contains(option), qPrintable(option));
}

QTEST_MAIN(TestLigneCommandePI)
#include "tst_lignecommandepi.moc"
