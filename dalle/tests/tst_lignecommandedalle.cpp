// Dalle from the command line: the same validation, search and messages as the
// window, JSON at full precision, the printed sheet as PDF, the exit status.
#include "Catalogue.h"
#include "TestSupport.h"
#include "UCalculDA.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Runs the built Dalle and Portane programs as child processes and checks their exit status, their
// standard output read as a JSON object with "messages", "solution" and "valeurs", and their error
// text. Every test goes through lancer, which finds the programs in tavo::test::DossierProgrammes
// and hands back both streams. calcul is driven row by row by calcul_data; the other tests check
// engine values, the PDF sheet, a damaged catalogue row and the options Portane shares. The exit
// codes expected here are 0 for a finished run, even one with no solution, 2 for refused input and
// 3 for an unusable catalogue row.
class TstLigneCommandeDalle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { tavo::test::ViderConfiguration(); }
    void calcul_data();
    void calcul();
    void valeursCompletes();
    void fichePdf();
    void ligneInutilisable();
    void portaneMemesRegles();

private:
    // Returns -1 when the program has not finished within 30 seconds or could not start, before
    // either stream is read, so sortie and erreurs keep what they held; otherwise it returns the
    // exit code.
    static int lancer(const QStringList &arguments, QByteArray &sortie, QByteArray &erreurs,
                      const QString &programme = QStringLiteral("Dalle"))
    {
        QProcess p;
        p.start(tavo::test::DossierProgrammes() + QLatin1Char('/') + programme, arguments);
        if (!p.waitForFinished(30000))
            return -1;
        sortie = p.readAllStandardOutput();
        erreurs = p.readAllStandardError();
        return p.exitCode();
    }
};

void TstLigneCommandeDalle::calcul_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("type");    // empty: no solution
    QTest::addColumn<QString>("message"); // last message, if any

    // Loads and Psi coefficients shared by most rows, which append span, table and building
    // options; rows testing a missing or wrong load spell out their whole list instead.
    const QStringList charges = {"--calcul", "--json", "--g", "150", "--q", "250", "--psi1", "0.75", "--psi2", "0.65"};
    QTest::newRow("sans table") << (charges
                                    + QStringList{"--portee", "7.20", "--table", "sans", "--ouvrage", "fragile"})
                                << 0 << "DA 16-6" << QString();
    QTest::newRow("table de 7")
        << (charges + QStringList{"--portee", "8", "--table", "avec", "--epaisseur", "7", "--ouvrage", "fragile"}) << 0
        << "DA 20-9" << QString();
    // A comma decimal gives the same span and the same row as 7.20, so both are read as one
    // number.
    QTest::newRow("portée à virgule") << (charges
                                          + QStringList{"--portee", "7,2", "--table", "sans", "--ouvrage", "fragile"})
                                      << 0 << "DA 16-6" << QString();
    // 17 m is inside the limit and is searched, so the run ends with code 0, yet no row fits: only
    // a message, with no solution.
    QTest::newRow("17 m sans solution")
        << (charges + QStringList{"--portee", "17", "--table", "avec", "--ouvrage", "non-fragile"}) << 0 << QString()
        << "Aucune solution n'est possible avec ces hypothèses. Modifiez les ou contactez notre bureau d'études";
    // Just over the 17.00 m limit the span is refused before any search, with code 2.
    QTest::newRow("17.01 m refusée") << (charges
                                         + QStringList{"--portee", "17.01", "--table", "sans", "--ouvrage", "fragile"})
                                     << 2 << QString()
                                     << "Pour des portées supérieures à 17.00 m consultez notre burau d'études";
    QTest::newRow("point seul") << (charges + QStringList{"--portee", ".", "--table", "sans", "--ouvrage", "fragile"})
                                << 2 << QString() << "« . » n'est pas une valeur numérique correcte.";
    QTest::newRow("psi1 hors limites") << QStringList{"--calcul", "--json", "--portee",  "6",      "--g",
                                                      "150",      "--q",    "250",       "--psi1", "1.01",
                                                      "--table",  "sans",   "--ouvrage", "fragile"}
                                       << 2 << QString() << "Entrez le coefficient Psi 1 (voir la norme NF P 006-01)";
    // Without --g the permanent load counts as zero, and that is refused with code 2, not
    // computed.
    QTest::newRow("G absente") << QStringList{"--calcul", "--json",  "--portee", "6",         "--q",
                                              "250",      "--table", "sans",     "--ouvrage", "fragile"}
                               << 2 << QString()
                               << "ATTENTION\nLe calcul est fait avec des charges permanentes égales à Zéro";
    QTest::newRow("Q nulle") << QStringList{"--calcul", "--json", "--portee", "6",    "--g",       "150",
                                            "--q",      "0",      "--table",  "sans", "--ouvrage", "fragile"}
                             << 2 << QString() << "ATTENTION\nVous devez entrer des charges d'exploitation";
    QTest::newRow("sans montage") << QStringList{"--calcul", "--json", "--portee", "6",         "--g",
                                                 "150",      "--q",    "250",      "--ouvrage", "fragile"}
                                  << 2 << QString() << "choisir le type de dalle de compression";
    // Each value outside the list, including a fraction and zero, gets its own row name, and the
    // message quotes it as typed, so "0,5" keeps its comma.
    for (const char *ep : {"4", "11", "99", "0,5", "0"})
        QTest::newRow(qPrintable(QStringLiteral("épaisseur %1 hors de la liste").arg(QLatin1String(ep))))
            << (charges + QStringList{"--portee", "6", "--table", "avec", "--epaisseur", ep, "--ouvrage", "fragile"})
            << 2 << QString()
            << QStringLiteral(
                   "La valeur « %1 » de --epaisseur n'est pas admise (valeurs possibles : 5, 6, 7, 8, 9, 10).")
                   .arg(QLatin1String(ep));
    QTest::newRow("épaisseur sans table")
        << (charges + QStringList{"--portee", "6", "--table", "sans", "--epaisseur", "7", "--ouvrage", "fragile"}) << 2
        << QString() << "--epaisseur ne s'emploie qu'avec --table avec (la table de compression).";
    QTest::newRow("pdf vide")
        << (charges + QStringList{"--portee", "6", "--table", "sans", "--ouvrage", "fragile", "--pdf", ""}) << 2
        << QString() << "La valeur de --pdf manque.";
    // The second --pdf is taken as a repeat of the option, not as the file name.
    QTest::newRow("pdf pdf")
        << (charges + QStringList{"--portee", "6", "--table", "sans", "--ouvrage", "fragile", "--pdf", "--pdf"}) << 2
        << QString() << "L'option --pdf est donnée plusieurs fois : donnez-la une seule fois.";
    // A U+FFFD character in the file name is treated as text that was not valid UTF-8.
    QTest::newRow("pdf au nom illisible")
        << (charges
            + QStringList{"--portee", "6", "--table", "sans", "--ouvrage", "fragile", "--pdf",
                          QStringLiteral("fiche") + QChar(QChar::ReplacementCharacter) + QStringLiteral(".pdf")})
        << 2 << QString()
        << "La valeur de --pdf contient des caractères illisibles (le texte n'est pas en UTF-8) : "
           "écrivez-la en UTF-8.";
    // Zero fails the option's own range check, while 0.004 passes it and is refused with the
    // form's span message instead.
    QTest::newRow("portée nulle") << (charges + QStringList{"--portee", "0", "--table", "sans", "--ouvrage", "fragile"})
                                  << 2 << QString() << "La valeur « 0 » de --portee doit être supérieure à 0 m et au plus 100 m.";
    // Shown as 0,00 by the edit: no floor either.
    QTest::newRow("portée arrondie à 0")
        << (charges + QStringList{"--portee", "0.004", "--table", "sans", "--ouvrage", "fragile"}) << 2 << QString()
        << "Entrez la portée du plancher (de 1 à 17.00 m)";
    // A letter fails the number check before the list of thicknesses is looked at.
    QTest::newRow("épaisseur lettre")
        << (charges + QStringList{"--portee", "6", "--table", "avec", "--epaisseur", "a", "--ouvrage", "fragile"}) << 2
        << QString() << "« a » n'est pas une valeur numérique correcte.";
}

// QJsonValue::isNull is true only for an explicit JSON null, not for a missing key or unreadable
// output, so refused and solution-less runs must still print JSON holding "solution" and "valeurs"
// as null.
void TstLigneCommandeDalle::calcul()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, type);
    QFETCH(QString, message);
    QByteArray sortie, erreurs;
    QCOMPARE(lancer(arguments, sortie, erreurs), code);
    const QJsonObject o = QJsonDocument::fromJson(sortie).object();
    const QJsonArray messages = o.value(QStringLiteral("messages")).toArray();
    if (message.isEmpty())
        QVERIFY2(messages.isEmpty(), sortie.constData());
    else
        QCOMPARE(messages.last().toString(), message);
    // On refused input the same message must also be written to standard error, not only to the
    // JSON.
    if (code == 2)
        QVERIFY(QString::fromUtf8(erreurs).contains(message));
    if (type.isEmpty()) {
        QVERIFY(o.value(QStringLiteral("solution")).isNull());
        QVERIFY(o.value(QStringLiteral("valeurs")).isNull());
        return;
    }
    const QJsonObject s = o.value(QStringLiteral("solution")).toObject();
    QCOMPARE(s.value(QStringLiteral("Type")).toString(), type);
    // ETypeDalle is Type with three leading spaces, e.g. "   DA 16-6".
    QCOMPARE(s.value(QStringLiteral("ETypeDalle")).toString(), QStringLiteral("   ") + type);
    // A missing Ep_Table reads as 0; for the 7 cm table arg(7.0) prints "7", giving " 7 cm ", and
    // without a table EResEpTable must be null.
    const double ep = s.value(QStringLiteral("Ep_Table")).toDouble();
    if (ep != 0)
        QCOMPARE(s.value(QStringLiteral("EResEpTable")).toString(), QStringLiteral(" %1 cm ").arg(ep));
    else
        QVERIFY(s.value(QStringLiteral("EResEpTable")).isNull());
}

// Recomputes Mu, Vu, k0 and k1 with the engine functions, fed with the G1 and G2 the program
// reported for its row, and compares them with the JSON values; QCOMPARE on doubles compares
// fuzzily.
void TstLigneCommandeDalle::valeursCompletes()
{
    // The numbers come out at full precision and are those of the engine for the row found.
    QByteArray sortie, erreurs;
    QCOMPARE(lancer({"--calcul", "--json", "--portee", "7.20", "--g", "150", "--q", "250", "--psi1", "0.75", "--psi2",
                     "0.65", "--table", "sans", "--ouvrage", "fragile"},
                    sortie, erreurs),
             0);
    const QJsonObject o = QJsonDocument::fromJson(sortie).object();
    const QJsonObject s = o.value(QStringLiteral("solution")).toObject();
    const QJsonObject v = o.value(QStringLiteral("valeurs")).toObject();
    // The valeurs object must hold exactly 15 keys, though only five of them are checked below.
    QCOMPARE(v.keys().size(), 15);
    tavo::dalle::DonneesDalle d;
    d.Portee = 7.2;
    d.G = 150;
    d.Q = 250;
    d.Psi1 = 0.75;
    d.Psi2 = 0.65;
    d.Kf = 1;
    const double G1 = s.value(QStringLiteral("G1")).toDouble(), G2 = s.value(QStringLiteral("G2")).toDouble();
    double Mu, Vu, k0, k1, k2;
    QVERIFY(tavo::dalle::CalculMu(7.2, 1.2, 250, 150, G1, G2, Mu));
    QVERIFY(tavo::dalle::CalculVu(7.2, 1.2, 250, 150, G1, G2, Vu));
    tavo::dalle::CoefficientsDifferes(150, G1, G2, 0.65, 250, k0, k1, k2);
    QCOMPARE(v.value(QStringLiteral("Mu")).toDouble(), Mu);
    QCOMPARE(v.value(QStringLiteral("Vu")).toDouble(), Vu);
    QCOMPARE(v.value(QStringLiteral("k0")).toDouble(), k0);
    QCOMPARE(v.value(QStringLiteral("k1")).toDouble(), k1);
    // fadm for a 7.2 m span: (0.72 + 0.5) / 100 = 0.0122.
    QCOMPARE(v.value(QStringLiteral("fadm")).toDouble(), (7.2 / 10 + 0.5) / 100);
}

// Without --json the output is plain text, which must carry the "Type de dalle  :" line, and --pdf
// must leave a file above 1000 bytes.
void TstLigneCommandeDalle::fichePdf()
{
    QTemporaryDir dossier;
    const QString fiche = dossier.filePath(QStringLiteral("fiche.pdf"));
    QByteArray sortie, erreurs;
    QCOMPARE(lancer({"--calcul", "--portee", "6", "--g", "150", "--q", "250", "--table", "avec", "--ouvrage", "fragile",
                     "--pdf", fiche},
                    sortie, erreurs),
             0);
    QVERIFY(QFileInfo(fiche).size() > 1000);
    QVERIFY(QString::fromUtf8(sortie).contains(QStringLiteral("Type de dalle  :")));

    // No solution, no sheet.
    const QString aucune = dossier.filePath(QStringLiteral("aucune.pdf"));
    // Heavier loads at 17 m find no row: still code 0, and no file may be created.
    QCOMPARE(lancer({"--calcul", "--portee", "17", "--g", "300", "--q", "500", "--table", "avec", "--ouvrage",
                     "fragile", "--pdf", aucune},
                    sortie, erreurs),
             0);
    QVERIFY(!QFileInfo::exists(aucune));

    // An unknown option is refused with code 2, while --help succeeds and must list --epaisseur.
    QCOMPARE(lancer({"--calcul", "--portee", "6", "--inconnue", "1"}, sortie, erreurs), 2);
    QCOMPARE(lancer({"--help"}, sortie, erreurs), 0);
    QVERIFY(sortie.contains("--epaisseur"));
}

// A slab whose self-weight cell was left empty is never chosen with a weight
// of 0: the calculation stops on the catalogue's exit code and names the row.
void TstLigneCommandeDalle::ligneInutilisable()
{
    // Clears G1 on every DA 16-6 row and reads the smallest Num_Ordre among them, then disconnects
    // so the child opens the catalogue by itself and sees the change.
    QVERIFY(tavo::Catalogue::ConnecterCatalogue());
    // Through the catalogue layer: the names as the catalogue stores them on either driver.
    QSqlQuery q;
    QString err;
    QVERIFY2(tavo::Catalogue::preparer(q, QStringLiteral("UPDATE CaractDA SET G1 = NULL WHERE Type = 'DA 16-6'"), &err)
                 && tavo::Catalogue::executer(q, &err),
             qPrintable(err));
    QVERIFY2(
        tavo::Catalogue::preparer(q, QStringLiteral("SELECT min(Num_Ordre) FROM CaractDA WHERE Type = 'DA 16-6'"), &err)
            && tavo::Catalogue::executer(q, &err) && q.next(),
        qPrintable(err));
    // The message must name this row by its Num_Ordre.
    const int premiere = q.value(0).toInt();
    tavo::Catalogue::Deconnecter();
    QByteArray sortie, erreurs;
    const int code = lancer({"--calcul", "--json", "--portee", "7.20", "--g", "150", "--q", "250", "--table", "sans",
                             "--ouvrage", "fragile"},
                            sortie, erreurs);
    // Runs before any check, since a failing QCOMPARE returns from the test at once and would skip
    // it.
    tavo::test::ViderConfiguration();
    // Exit code 3 marks the unusable row, distinct from refused input, and no solution may be
    // given with a weight of 0.
    QCOMPARE(code, 3);
    const QJsonObject o = QJsonDocument::fromJson(sortie).object();
    QVERIFY(o.value(QStringLiteral("solution")).isNull());
    const QString message = o.value(QStringLiteral("messages")).toArray().last().toString();
    QVERIFY2(message.startsWith(QStringLiteral("La ligne de Num_Ordre %1 de la table « CaractDA »").arg(premiere)),
             qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("le champ « G1 » est vide")));
}

// Portane shares the command line of Dalle, without the topping list.
void TstLigneCommandeDalle::portaneMemesRegles()
{
    // Skipped, not failed, when no Portane executable sits next to Dalle.
    if (!QFileInfo(tavo::test::DossierProgrammes() + QStringLiteral("/Portane")).isExecutable())
        QSKIP("Portane n'est pas construit");
    const QStringList base = {"--calcul", "--json", "--portee", "6",    "--g",       "150",
                              "--q",      "250",    "--table",  "avec", "--ouvrage", "fragile"};
    // Each case adds options to the valid base; the first two must give Dalle's own messages, and
    // --epaisseur must be unknown to Portane.
    const struct {
        QStringList ajout;
        QString message;
    } cas[]
        = {{{"--pdf", ""}, QStringLiteral("La valeur de --pdf manque.")},
           {{"--pdf", "--pdf"}, QStringLiteral("L'option --pdf est donnée plusieurs fois : donnez-la une seule fois.")},
           {{"--epaisseur", "7"}, QStringLiteral("Option inconnue : --epaisseur (--help pour l'aide).")}};
    for (const auto &c : cas) {
        QByteArray sortie, erreurs;
        QCOMPARE(lancer(base + c.ajout, sortie, erreurs, QStringLiteral("Portane")), 2);
        const QJsonArray messages
            = QJsonDocument::fromJson(sortie).object().value(QStringLiteral("messages")).toArray();
        // Comparing whole arrays means the one expected message must be the only one printed.
        QCOMPARE(messages, QJsonArray{c.message});
    }
}

// Runs the tests with a QCoreApplication, without a graphical application.
QTEST_GUILESS_MAIN(TstLigneCommandeDalle)
#include "tst_lignecommandedalle.moc"
