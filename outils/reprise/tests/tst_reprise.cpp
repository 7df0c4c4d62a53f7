// Taking over an old installation's Paradox tables: the reading of every field
// type, the conversion rules, the whole catalogue brought across and compared
// row by row, refused files and rows, tables that already hold rows, the quote
// tables, and the command line of the built program.
#include "EcrireParadox.h"
#include "RepriseDonnees.h"
#include "TableParadox.h"

#include "Catalogue.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

// pxlib's header declares its C functions without C linkage.
extern "C" {
#include <paradox.h>
}

using namespace tavo::outils;
using tavo::outils::test::ChampEcrit;
using tavo::outils::test::EcrireTableParadox;

namespace {

// Runs a statement on the test's catalogue and drops the query it returns; it is used for the
// setup DDL, DELETE and INSERT statements.
void executer(const QString &sql)
{
    tavo::test::RequeteCatalogue(sql);
}

// A catalogue table written out as the Paradox table of an old installation:
// the same fields, types and rows.
void exporterTable(const QString &table, const QString &fichier)
{
    // Each (name, declared type) pair of the catalogue's columns becomes a Paradox field through
    // ChampPourType. The rows from LignesTable then line up with the fields by position.
    QList<ChampEcrit> champs;
    for (const auto &c : tavo::Catalogue::typesChamps(table, nullptr))
        champs << tavo::outils::test::ChampPourType(c.first, c.second);
    EcrireTableParadox(fichier, champs, tavo::test::LignesTable(table));
}

// Searches the summary ignoring case. A missing table stops the run, so the returned reference is
// valid, but only while the BilanReprise it came from is not reassigned.
const BilanTable &bilanDe(const BilanReprise &b, const QString &table)
{
    for (const BilanTable &t : b.tables)
        if (t.table.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    qFatal("table %s absente du bilan", qPrintable(table));
}

// A build-up table of the TCI family with a few rows.
QList<ChampEcrit> champsMontage()
{
    // Seven fields, 43 bytes per record. The row lists used with them give their values in this
    // field order.
    return {{"Num_Ordre", pxfShort, 2}, {"Entrevous", pxfAlpha, 15},   {"Ep_Table", pxfNumber, 8},
            {"Poutrelle", pxfAlpha, 6}, {"Nb_Poutrelle", pxfShort, 2}, {"Etais", pxfShort, 2},
            {"G1", pxfNumber, 8}};
}

// The calculation tools run from the command line on the test's catalogue:
// what they print for a few typical cases (empty for a tool not built).
QStringList resultatsDesOutils(const QString &numeroDevis = QString())
{
    // Arguments shared by the jfl and Dalle cases. Each case pairs a program name with its
    // arguments.
    const QStringList charges = {"--calcul", "--json", "--g", "150", "--q", "250"};
    QList<QPair<QString, QStringList>> cas
        = {{QStringLiteral("jfl"), charges + QStringList{"--portee", "4.50", "--largeur", "50"}},
           {QStringLiteral("jfl"),
            QStringList{"--calcul", "--json", "--hors-stock", "--portee", "6.2", "--g", "200", "--q", "250",
                        "--largeur", "60"}},
           {QStringLiteral("Dalle"),
            charges
                + QStringList{"--psi1", "0.75", "--psi2", "0.65", "--portee", "7.20", "--table", "sans", "--ouvrage",
                              "fragile"}},
           {QStringLiteral("Sommier"),
            QStringList{"--calcul", "--json", "--portee", "5.50", "--plancher", "0", "--epaisseur", "20", "--gauche",
                        "5.00,260,100,250", "--droite", "4.00,260,100,250"}}};
    // Chiffrage runs only when a stored quote number is given.
    if (!numeroDevis.isEmpty())
        cas.append({QStringLiteral("Chiffrage"), QStringList{"--devis", numeroDevis, "--json"}});
    QStringList res;
    for (const auto &c : cas) {
        const QString programme = tavo::test::DossierProgrammes() + '/' + c.first;
        // An unbuilt tool still adds an empty entry, so results before and after a takeover
        // compare index by index.
        if (!QFileInfo::exists(programme)) {
            res << QString();
            continue;
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the child's environment loses this variable; the test's own is unchanged.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(programme, c.second);
        if (!p.waitForFinished(60000))
            qFatal("%s ne répond pas", qPrintable(c.first));
        // Each entry reads "name exit code : standard output", such as "jfl 0 : {…}" for a
        // successful JSON result.
        res << QStringLiteral("%1 %2 : %3")
                   .arg(c.first)
                   .arg(p.exitCode())
                   .arg(QString::fromUtf8(p.readAllStandardOutput()));
    }
    return res;
}

// A quote priced and stored by Chiffrage in the test's catalogue: its number,
// or empty when Chiffrage is not built beside this test.
QString enregistrerDevis(const QString &dossier)
{
    const QString programme = tavo::test::DossierProgrammes() + QStringLiteral("/Chiffrage");
    if (!QFileInfo::exists(programme))
        return QString();
    // The file is written in `dossier`. The test passes the temporary root, so the file stays out
    // of the installation folders being taken over.
    const QString document = dossier + QStringLiteral("/devis.json");
    QFile f(document);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("%s", qPrintable(document));
    // The two entries of "travees" match the two DPoutrel rows that the round-trip test expects
    // for this quote.
    f.write(R"({"chantier": "Maison Le Goff", "lieu": "Saint-Aubin", "entreprise": "Bâti Ouest",
  "travees": [{"nom": "Séjour", "surface": 24.5, "poutrelle": "114", "jumelee": false, "famille": "beton",
               "entrevous": "Béton 16x50"},
              {"nom": "Chambres", "surface": 18, "poutrelle": "137", "jumelee": true, "famille": "polystyrene",
               "entrevous": "Polyst 16x60", "remise_entrevous": 12}],
  "poutres": [{"longueur": 5, "nombre": 2, "type": "PR 20 x 20 SS", "remise": 5}],
  "prelinteaux": [{"longueur": 1.2, "nombre": 4, "type": "Prélinteau 9x6"}],
  "transport": {"mode": "forfait", "forfait": "Porteur 8 t", "zone": "Zone 3"}})");
    f.close();
    QProcess p;
    p.start(programme,
            {QStringLiteral("--calcul"), document, QStringLiteral("--enregistrer"), QStringLiteral("--json")});
    // A timeout or a non-zero exit stops the run, printing Chiffrage's error output.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("Chiffrage n'a pas enregistré le devis : %s", p.readAllStandardError().constData());
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    // The number comes from the "devis" object of the JSON on standard output. A missing key gives
    // an empty string.
    return o.value(QStringLiteral("devis")).toObject().value(QStringLiteral("NumeroDevis")).toString();
}

} // namespace

// Each private slot is one test, and QtTest calls init before every one. nouveauDossier and
// reprendre are the shared helpers, with their state in m_temp and m_n.
class TestReprise : public QObject {
    Q_OBJECT

    QTemporaryDir m_temp;
    // Counter behind the folder names installation1, installation2, … inside the one temporary
    // folder, so each table set starts in an empty folder.
    int m_n = 0;

    // A fresh folder for the tables of one "old installation".
    QString nouveauDossier()
    {
        const QString d = m_temp.filePath(QStringLiteral("installation%1").arg(++m_n));
        QDir().mkpath(d);
        return d;
    }

    // examiner must succeed before reprendre, and a failed examination stops the run. Only
    // `remplacer` is set; the other options keep their defaults.
    BilanReprise reprendre(const QString &dossier, bool remplacer)
    {
        RepriseDonnees r;
        QString err;
        if (!r.examiner(dossier, &err))
            qFatal("%s", qPrintable(err));
        OptionsReprise o;
        o.remplacer = remplacer;
        BilanReprise b;
        r.reprendre(o, b);
        return b;
    }

private slots:
    void init()
    {
        // Runs before every test: the configuration is cleared and the catalogue connected again.
        // A failed connection fails the test with the catalogue's last error.
        tavo::test::ViderConfiguration();
        QVERIFY2(tavo::Catalogue::ConnecterCatalogue(), qPrintable(tavo::Catalogue::derniereErreur()));
    }

    // Every kind of Paradox field read back as it was written; an empty value
    // of any kind reads as null.
    void lectureDeChaqueType()
    {
        const QString f = nouveauDossier() + QStringLiteral("/TOUS.DB");
        const QList<ChampEcrit> champs
            = {{"Texte", pxfAlpha, 30}, {"Court", pxfShort, 2},          {"Long", pxfLong, 4},
               {"Auto", pxfAutoInc, 4}, {"Nombre", pxfNumber, 8},        {"Monnaie", pxfCurrency, 8},
               {"Bcd", pxfBCD, 17, 2},  {"Logique", pxfLogical, 1},      {"Jour", pxfDate, 4},
               {"Heure", pxfTime, 4},   {"Horodatage", pxfTimestamp, 8}, {"Memo", pxfMemoBLOb, 11},
               {"Octets", pxfBytes, 4}};
        // Repeated 40 times, so the memo is far longer than the 11 bytes its field takes in the
        // record.
        const QString memo = QStringLiteral("Plancher d'étage, entrevous béton « œuvre » à 12 € le m² ; ").repeated(40);
        // Three rows are written. The first sets every value. The second is all null except a
        // false logical. The third is an empty list, which the writer turns into an all-zero
        // record.
        EcrireTableParadox(
            f, champs,
            {{QStringLiteral("Béton œuvre € à"), -12, 123456, 1, 3.25, 12.5, QStringLiteral("-123.45"), true,
              QDate(2024, 2, 29), QTime(10, 20, 30, 250), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), memo,
              QByteArray("\x01\x02\x03\x04", 4)},
             {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), false, QVariant(),
              QVariant(), QVariant(), QVariant(), QVariant()},
             {}});
        TableParadox t;
        QString err;
        // The .MB path mirrors the writer's rule, so "TOUS.DB" becomes "TOUS.MB".
        QVERIFY2(t.ouvrir(f, f.chopped(2) + QStringLiteral("MB"), QString(), &err), qPrintable(err));
        QCOMPARE(t.nombreLignes(), 3);
        QCOMPARE(t.pageDeCode(), 1252);
        QCOMPARE(t.champs().size(), champs.size());
        // Indexes follow the field list: 6 is Bcd and 11 is Memo.
        QCOMPARE(t.champs().at(6).type, TypeParadox::Bcd);
        QCOMPARE(t.champs().at(11).type, TypeParadox::Memo);

        QList<ValeurParadox> v;
        QVERIFY2(t.lireLigne(0, v, &err), qPrintable(err));
        QCOMPARE(v.at(0).texte, QStringLiteral("Béton œuvre € à"));
        QCOMPARE(v.at(1).entier, -12);
        QCOMPARE(v.at(2).entier, 123456);
        QCOMPARE(v.at(3).sorte, ValeurParadox::Entier);
        QCOMPARE(v.at(4).reel, 3.25);
        QCOMPARE(v.at(5).reel, 12.5);
        QCOMPARE(v.at(6).sorte, ValeurParadox::Decimal);
        QCOMPARE(v.at(6).texte.toDouble(), -123.45);
        QCOMPARE(v.at(7).sorte, ValeurParadox::Logique);
        QCOMPARE(v.at(7).entier, 1);
        QCOMPARE(v.at(8).date, QDate(2024, 2, 29));
        // A time reads back as milliseconds since midnight, so 10:20:30.250 is 37230250.
        QCOMPARE(v.at(9).entier, QTime(10, 20, 30, 250).msecsSinceStartOfDay());
        QCOMPARE(v.at(10).date, QDate(1999, 12, 31));
        // A timestamp splits into its date and its milliseconds of the day.
        QCOMPARE(v.at(10).ms, QTime(23, 59, 59).msecsSinceStartOfDay());
        QCOMPARE(v.at(11).texte, memo);
        QCOMPARE(v.at(12).octets, QByteArray("\x01\x02\x03\x04", 4));

        QVERIFY2(t.lireLigne(1, v, &err), qPrintable(err));
        for (int k = 0; k < v.size(); ++k)
            if (k != 7)
                QVERIFY2(v.at(k).sorte == ValeurParadox::Nulle, qPrintable(QString::number(k)));
        QCOMPARE(v.at(7).sorte, ValeurParadox::Logique); // false is a value, not an empty field
        QCOMPARE(v.at(7).entier, 0);
        // The all-zero record still reads without error; only its values are null.
        QVERIFY(t.lireLigne(2, v, &err));
        QVERIFY(
            std::all_of(v.cbegin(), v.cend(), [](const ValeurParadox &x) { return x.sorte == ValeurParadox::Nulle; }));

        // Without its .MB file, a long memo cannot be read: the row says so.
        QVERIFY(t.ouvrir(f, QString(), QString(), &err));
        QVERIFY(!t.lireLigne(0, v, &err));
        QVERIFY2(err.contains(QStringLiteral("le fichier .MB de la table est absent")), qPrintable(err));
    }

    // Texts of the DOS code pages of older installations decode too.
    void pagesDeCode()
    {
        // The second argument is the byte count (9 here) and the third the code page.
        QCOMPARE(DecoderPageDeCode("B\xE9ton \x80 \x9C", 9, 1252), QStringLiteral("Béton € œ"));
        // A byte with no character in the code page decodes to U+FFFD.
        QCOMPARE(DecoderPageDeCode("\x81", 1, 1252), QStringLiteral("\uFFFD"));
        QCOMPARE(DecoderPageDeCode("B\x82ton \x85", 7, 850), QStringLiteral("Béton à"));
        // The literal is split because "\x82d" would be read as one longer hex escape, "d" being a
        // hex digit.
        QCOMPARE(DecoderPageDeCode("Pr\x82"
                                   "dalle",
                                   8, 437),
                 QStringLiteral("Prédalle"));
    }

    // A protected table opens with the catalogue's table password only.
    void tableProtegee()
    {
        const QString f = nouveauDossier() + QStringLiteral("/PTAXES.DB");
        // Written with the catalogue's table password, which is the one the takeover uses.
        EcrireTableParadox(f, {{"Taxes", pxfAlpha, 10}, {"Taux", pxfNumber, 8}},
                           {{QStringLiteral("TVA"), 20.0}, {QStringLiteral("TPF"), 0.6}},
                           tavo::Catalogue::motDePasseTables());
        TableParadox t;
        QString err;
        QVERIFY(!tavo::Catalogue::motDePasseTables().isEmpty());
        QVERIFY2(t.ouvrir(f, {}, tavo::Catalogue::motDePasseTables(), &err), qPrintable(err));
        QVERIFY(t.chiffree());
        QList<ValeurParadox> v;
        QVERIFY(t.lireLigne(1, v, &err));
        QCOMPARE(v.at(0).texte, QStringLiteral("TPF"));
        QCOMPARE(v.at(1).reel, 0.6);

        // A wrong password and no password are both refused.
        QVERIFY(!t.ouvrir(f, {}, QStringLiteral("AUTRE"), &err));
        QVERIFY2(err.contains(QStringLiteral("protégé par un mot de passe")), qPrintable(err));
        QVERIFY(!t.ouvrir(f, {}, QString(), &err));

        // Through the takeover: the catalogue's own password opens it.
        const BilanReprise b = reprendre(QFileInfo(f).absolutePath(), true);
        QCOMPARE(bilanDe(b, QStringLiteral("PTAXES")).etat, BilanTable::Etat::Reprise);
        // Rows keep their file order, so row 1, column 1 is TPF's rate.
        QCOMPARE(tavo::test::LignesTable(QStringLiteral("PTAXES")).at(1).at(1).toDouble(), 0.6);
    }

    void conversion_data()
    {
        // The columns are: the declared SQL type, the Paradox kind of the source, the source
        // value, the expected result, and a fragment of the refusal reason, empty when the value
        // must be accepted.
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("sorte");
        QTest::addColumn<QVariant>("source");
        QTest::addColumn<QVariant>("attendu");
        QTest::addColumn<QString>("refus");
        using V = ValeurParadox;
        QTest::newRow("entier vers SMALLINT") << "SMALLINT" << int(V::Entier) << QVariant(12) << QVariant(12) << "";
        QTest::newRow("entier hors SMALLINT") << "SMALLINT" << int(V::Entier) << QVariant(40000) << QVariant()
                                              << "dépasse les limites du champ (de -32768 à 32767)";
        QTest::newRow("entier vers DOUBLE") << "DOUBLE" << int(V::Entier) << QVariant(7) << QVariant(7.0) << "";
        QTest::newRow("entier vers texte") << "VARCHAR(6)" << int(V::Entier) << QVariant(113) << QVariant("113") << "";
        QTest::newRow("nombre vers DOUBLE") << "DOUBLE" << int(V::Reel) << QVariant(0.1) << QVariant(0.1) << "";
        QTest::newRow("nombre infini") << "DOUBLE" << int(V::Reel) << QVariant(qInf()) << QVariant()
                                       << "n'est pas un nombre fini";
        QTest::newRow("nombre indéfini") << "DOUBLE" << int(V::Reel) << QVariant(qQNaN()) << QVariant()
                                         << "n'est pas un nombre fini";
        QTest::newRow("BCD infini") << "DOUBLE" << int(V::Decimal) << QVariant("inf") << QVariant()
                                    << "n'est pas un nombre fini";
        // A real with no fraction is taken as an integer: 2.0 gives 2, while 1.5 in the next row
        // is refused.
        QTest::newRow("nombre entier vers SMALLINT")
            << "SMALLINT" << int(V::Reel) << QVariant(2.0) << QVariant(2) << "";
        QTest::newRow("nombre décimal vers SMALLINT") << "SMALLINT" << int(V::Reel) << QVariant(1.5) << QVariant()
                                                      << "la valeur « 1.5 » n'est pas un nombre entier";
        QTest::newRow("nombre vers texte") << "VARCHAR(10)" << int(V::Reel) << QVariant(4.1) << QVariant("4.1") << "";
        QTest::newRow("BCD vers DOUBLE") << "DOUBLE" << int(V::Decimal) << QVariant("+0012.50") << QVariant(12.5) << "";
        QTest::newRow("BCD vers INTEGER") << "INTEGER" << int(V::Decimal) << QVariant("-40.00") << QVariant(-40) << "";
        QTest::newRow("logique vers SMALLINT") << "SMALLINT" << int(V::Logique) << QVariant(1) << QVariant(1) << "";
        QTest::newRow("texte vers VARCHAR")
            << "VARCHAR(15)" << int(V::Texte) << QVariant("Béton 16") << QVariant("Béton 16") << "";
        QTest::newRow("texte trop long") << "VARCHAR(6)" << int(V::Texte) << QVariant("1234567") << QVariant()
                                         << "dépasse les 6 caractères du champ";
        // A decimal comma is accepted, so "4,5" gives 4.5.
        QTest::newRow("texte nombre vers DOUBLE")
            << "DOUBLE" << int(V::Texte) << QVariant("4,5") << QVariant(4.5) << "";
        QTest::newRow("texte illisible vers DOUBLE")
            << "DOUBLE" << int(V::Texte) << QVariant("abc") << QVariant() << "n'est pas un nombre";
        QTest::newRow("octet indéfini") << "VARCHAR(10)" << int(V::Texte) << QVariant(QStringLiteral("a\uFFFDb"))
                                        << QVariant() << "caractère illisible";
        QTest::newRow("date vers texte") << "VARCHAR(10)" << int(V::Date) << QVariant(QDate(2024, 2, 29))
                                         << QVariant("2024-02-29") << "";
        QTest::newRow("date vers DATE") << "DATE" << int(V::Date) << QVariant(QDate(2024, 2, 29))
                                        << QVariant("2024-02-29") << "";
        QTest::newRow("date vers DOUBLE")
            << "DOUBLE" << int(V::Date) << QVariant(QDate(2024, 2, 29)) << QVariant() << "n'est pas un nombre";
        // The time kind carries milliseconds: 08:05 is 29100000, which comes back as "08:05:00".
        QTest::newRow("heure") << "TIME" << int(V::Heure) << QVariant(QTime(8, 5, 0).msecsSinceStartOfDay())
                               << QVariant("08:05:00") << "";
        QTest::newRow("vide vers SMALLINT") << "SMALLINT" << int(V::Nulle) << QVariant() << QVariant() << "";
        QTest::newRow("vide vers texte") << "VARCHAR(10)" << int(V::Nulle) << QVariant() << QVariant() << "";
    }

    // Runs once per row of conversion_data, converting one value into a field of the row's
    // declared type.
    void conversion()
    {
        QFETCH(QString, type);
        QFETCH(int, sorte);
        QFETCH(QVariant, source);
        QFETCH(QVariant, attendu);
        QFETCH(QString, refus);
        ValeurParadox v;
        // Every member is filled from the one source value, and the kind set here decides which
        // member the conversion reads. For example, the decimal row is read through texte
        // "-40.00".
        v.sorte = ValeurParadox::Sorte(sorte);
        v.entier = source.toLongLong();
        v.reel = source.toDouble();
        v.texte = source.toString();
        v.date = source.toDate();
        QVariant r;
        QString raison;
        // The field is described from its declared type, under the name "C".
        const bool ok = ConvertirValeurParadox(DecrireChamp(QStringLiteral("C"), type), v, r, &raison);
        QCOMPARE(ok, refus.isEmpty());
        if (!ok) {
            QVERIFY2(raison.contains(refus), qPrintable(raison));
            return;
        }
        // Results are compared as text. When a double is expected the type must be double too, so
        // 7 into DOUBLE must come back as 7.0 and not the integer 7, although both print "7".
        QCOMPARE(r.isNull(), attendu.isNull());
        if (!attendu.isNull()) {
            QCOMPARE(r.toString(), attendu.toString());
            if (attendu.typeId() == QMetaType::Double)
                QCOMPARE(r.typeId(), QMetaType::Double);
        }
    }

    // The whole catalogue of an installation (one table per family of the
    // suite) written as Paradox files, then taken over into a fresh catalogue:
    // every row comes back value for value, and the tools built beside this
    // test (jfl, Dalle, Sommier, and Chiffrage on a stored quote) give the same
    // results on those rows.
    void catalogueCompletAllerRetour()
    {
        const QString dossier = nouveauDossier();
        QVERIFY(tavo::Catalogue::ConnecterCatalogue());
        // The quote is stored before the tools run, so Chiffrage has one to price. The number is
        // empty when Chiffrage is not built.
        const QString numeroDevis = enregistrerDevis(m_temp.path());
        // The tools' results on the original catalogue, to compare with their results after the
        // takeover.
        const QStringList avant = resultatsDesOutils(numeroDevis);
        QMap<QString, QList<QVariantList>> originaux;
        int i = 0;
        for (const QString &t : TablesSuite()) {
            const QString table = tavo::Catalogue::tableVerifiee(t);
            // Suite tables the catalogue lacks are skipped and never written as files.
            if (table.isEmpty())
                continue;
            // File names as old installations wrote them, in any case.
            const QString nom
                = (i % 2 ? t.toLower() : t.toUpper()) + (i % 3 ? QStringLiteral(".DB") : QStringLiteral(".db"));
            ++i;
            exporterTable(table, dossier + '/' + nom);
            // The rows are kept before the catalogue is reset, to compare with what comes back.
            originaux.insert(table, tavo::test::LignesTable(table));
        }
        QVERIFY(originaux.contains(QStringLiteral("HOURDIAT")));
        QVERIFY(originaux.contains(QStringLiteral("CaractDA")));
        QVERIFY(originaux.contains(QStringLiteral("Poutre")));
        QVERIFY(originaux.contains(QStringLiteral("PSOCIETE")));

        // A fresh catalogue holds the demonstration rows: they are replaced.
        tavo::test::ViderConfiguration();
        QVERIFY(tavo::Catalogue::ConnecterCatalogue());
        // The tables are emptied so that the takeover without replacing does not leave them alone
        // as non-empty.
        for (auto it = originaux.cbegin(); it != originaux.cend(); ++it)
            executer(QStringLiteral("DELETE FROM %1").arg(tavo::Catalogue::identifiant(it.key())));
        const BilanReprise b = reprendre(dossier, false);
        // Exit code 0 means no table was refused or left alone.
        QCOMPARE(b.codeSortie(), 0);
        QCOMPARE(b.tablesReprises(), originaux.size());
        for (auto it = originaux.cbegin(); it != originaux.cend(); ++it) {
            const BilanTable &bt = bilanDe(b, it.key());
            QCOMPARE(bt.etat, BilanTable::Etat::Reprise);
            QCOMPARE(bt.lignesLues, it.value().size());
            QCOMPARE(bt.lignesEcrites, it.value().size());
            const QList<QVariantList> repris = tavo::test::LignesTable(it.key());
            QCOMPARE(repris.size(), it.value().size());
            for (qsizetype r = 0; r < repris.size(); ++r)
                for (qsizetype c = 0; c < repris.at(r).size(); ++c) {
                    // `a` is the original value and `v` the value taken over.
                    const QVariant a = it.value().at(r).at(c), v = repris.at(r).at(c);
                    // An empty text and an empty field are one and the same in a Paradox table.
                    const bool vide = a.typeId() == QMetaType::QString && a.toString().isEmpty();
                    // Same kind of value too: whole numbers stay whole, so the
                    // tools' comparisons and conversions see what they saw before.
                    QVERIFY2((vide || (a.isNull() == v.isNull() && a.typeId() == v.typeId()))
                                 && a.toString() == v.toString(),
                             qPrintable(QStringLiteral("%1 ligne %2 champ %3 : %4 au lieu de %5")
                                            .arg(it.key())
                                            .arg(r + 1)
                                            .arg(c + 1)
                                            .arg(v.toString(), a.toString())));
                }
        }
        // The stored quote has two spans, so DPoutrel held two rows for it.
        if (!numeroDevis.isEmpty())
            QVERIFY2(originaux.value(QStringLiteral("DPoutrel")).size() == 2, "les lignes du devis enregistré");
        const QStringList apres = resultatsDesOutils(numeroDevis);
        // Each tool must give the same output and exit code, index by index. A tool that ran must
        // have exited with 0 and printed a JSON object.
        for (qsizetype k = 0; k < avant.size(); ++k) {
            QCOMPARE(apres.at(k), avant.at(k));
            if (!avant.at(k).isEmpty())
                QVERIFY2(avant.at(k).contains(QStringLiteral(" 0 : {")), qPrintable(avant.at(k)));
        }
        // When no tool is built at all, only a warning is given.
        if (std::all_of(avant.cbegin(), avant.cend(), [](const QString &r) { return r.isEmpty(); }))
            qWarning("jfl, Dalle et Sommier ne sont pas construits : leurs résultats n'ont pas été comparés");
        // The file name in the text is the one written. HOURDIAT's index must give upper case and
        // ".db", as 0 and 6 do.
        QVERIFY2(TexteBilan(b).contains(QStringLiteral("« HOURDIAT » (HOURDIAT.db) : %1 lignes lues, %1 enregistrées.")
                                            .arg(originaux.value(QStringLiteral("HOURDIAT")).size())),
                 qPrintable(TexteBilan(b)));
    }

    // A damaged file, a text file, a truncated copy and a field the catalogue
    // lacks: each of those tables is refused whole with a message naming the
    // file (and the field); the other tables still come across.
    void fichiersRefuses()
    {
        const QString dossier = nouveauDossier();
        // Rows follow champsMontage's field order.
        const QList<QVariantList> lignes = {{1, QStringLiteral("TCI 16"), 4.0, QStringLiteral("114"), 1, 1, 250.0},
                                            {2, QStringLiteral("TCI 20"), 4.0, QStringLiteral("115"), 1, 0, 270.0}};
        EcrireTableParadox(dossier + QStringLiteral("/TCI.DB"), champsMontage(), lignes);
        // A copy cut short: a long table whose last blocks are missing.
        QList<QVariantList> longues;
        // 3000 records of 43 bytes make about 129000 bytes of records, so halving the file cuts
        // deep into them.
        for (int i = 0; i < 3000; ++i)
            longues << QVariantList{i, QStringLiteral("Béton 16"), 4.0, QStringLiteral("113"), 1, 1, 250.0};
        EcrireTableParadox(dossier + QStringLiteral("/HOURDIAT.DB"), champsMontage(), longues);
        QFile tronque(dossier + QStringLiteral("/HOURDIAT.DB"));
        // QFile::resize works on the path without opening the file.
        QVERIFY(tronque.resize(tronque.size() / 2));
        {
            QFile texte(dossier + QStringLiteral("/HOURDIST.DB"));
            QVERIFY(texte.open(QIODevice::WriteOnly));
            for (int i = 1; i <= 10; ++i)
                texte.write(QByteArray::number(i) + ";\"B\xE9ton 16\";4;113;1;1;250\r\n");
        }
        {
            QFile hasard(dossier + QStringLiteral("/ACOUSTIQ.DB"));
            QVERIFY(hasard.open(QIODevice::WriteOnly));
            QByteArray b(6000, '\0');
            // The bytes come from a fixed formula, (i × 7919 + 13) mod 251, so every run writes
            // the same 6000 bytes.
            for (int i = 0; i < b.size(); ++i)
                b[i] = char((i * 7919 + 13) % 251);
            hasard.write(b);
        }
        QList<ChampEcrit> avecCouleur = champsMontage();
        // A field the catalogue's POLYSTYR table lacks, added after the seven usual fields.
        avecCouleur << ChampEcrit{"Couleur", pxfAlpha, 10};
        EcrireTableParadox(
            dossier + QStringLiteral("/POLYSTYR.DB"), avecCouleur,
            {{1, QStringLiteral("Polyst 16"), 4.0, QStringLiteral("114"), 1, 1, 120.0, QStringLiteral("blanc")}});

        // Row counts before the takeover, which the refused tables must keep.
        QMap<QString, int> avant;
        for (const char *t : {"HOURDIAT", "HOURDIST", "ACOUSTIQ", "POLYSTYR"})
            avant.insert(t, tavo::test::CompterLignes(t));
        const BilanReprise b = reprendre(dossier, true);
        // The exit code is 2 because some tables are refused, yet TCI still comes across.
        QCOMPARE(b.codeSortie(), 2);
        QCOMPARE(bilanDe(b, QStringLiteral("TCI")).etat, BilanTable::Etat::Reprise);
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("TCI")), 2);

        struct Attendu {
            const char *table;
            const char *message;
        };
        for (const Attendu &a : {Attendu{"HOURDIAT", "est refusé : le fichier est tronqué"},
                                 Attendu{"HOURDIST", "est refusé : ce n'est pas une table Paradox"},
                                 Attendu{"ACOUSTIQ", "est refusé : ce n'est pas une table Paradox"},
                                 Attendu{"POLYSTYR", "Le champ « Couleur » du fichier"}}) {
            const BilanTable &t = bilanDe(b, QString::fromLatin1(a.table));
            QCOMPARE(t.etat, BilanTable::Etat::Refusee);
            QVERIFY2(t.message.contains(QString::fromUtf8(a.message)), qPrintable(t.message));
            // The message names the file with the platform's own separators.
            QVERIFY2(t.message.contains(QDir::toNativeSeparators(t.fichier)), qPrintable(t.message));
            QVERIFY2(t.message.contains(QStringLiteral("rien n'a été repris"), Qt::CaseInsensitive),
                     qPrintable(t.message));
            // Nothing of a refused table is written: the catalogue keeps its rows.
            QCOMPARE(tavo::test::CompterLignes(QString::fromLatin1(a.table)),
                     avant.value(QString::fromLatin1(a.table)));
        }
        // The absent field is also listed on its own, and the message names the catalogue table.
        QCOMPARE(bilanDe(b, QStringLiteral("POLYSTYR")).champsAbsents, QStringList{QStringLiteral("Couleur")});
        QVERIFY(
            bilanDe(b, QStringLiteral("POLYSTYR")).message.contains(QStringLiteral("table « POLYSTYR » du catalogue")));
    }

    // A row holding a value its field cannot take is refused with the reason;
    // the table's other rows come across. An extra rule can refuse rows too.
    void lignesRefusees()
    {
        const QString dossier = nouveauDossier();
        QList<ChampEcrit> champs = champsMontage();
        // Row 1's 1.0 is whole and goes into the integer column; row 2's 1.5 is refused.
        champs[4] = ChampEcrit{"Nb_Poutrelle", pxfNumber, 8}; // a number field in this old table
        EcrireTableParadox(dossier + QStringLiteral("/TCI.DB"), champs,
                           {{1, QStringLiteral("TCI 16"), 4.0, QStringLiteral("114"), 1.0, 1, 250.0},
                            {2, QStringLiteral("TCI 16"), 4.0, QStringLiteral("114"), 1.5, 1, 250.0},
                            {3, QStringLiteral("TCI 20"), 4.0, QStringLiteral("115"), 2.0, 0, QVariant()}});
        BilanReprise b = reprendre(dossier, true);
        const BilanTable &t = bilanDe(b, QStringLiteral("TCI"));
        QCOMPARE(t.etat, BilanTable::Etat::Reprise);
        QCOMPARE(t.lignesLues, 3);
        QCOMPARE(t.lignesEcrites, 1);
        QCOMPARE(t.lignesRefusees, 2);
        // Row numbers count from 1, in file order.
        QCOMPARE(t.refus.at(0).ligne, 2);
        QCOMPARE(t.refus.at(0).champ, QStringLiteral("Nb_Poutrelle"));
        // The empty G1 of the third row: the calculations read it as a number,
        // so the row is refused as the import refuses it.
        QCOMPARE(t.refus.at(1).ligne, 3);
        QCOMPARE(t.refus.at(1).champ, QStringLiteral("G1"));
        QVERIFY2(t.refus.at(1).raison.contains(QStringLiteral("besoin d'un nombre")), qPrintable(t.refus.at(1).raison));
        // Refused rows make the exit code 2 even though the table was taken over.
        QCOMPARE(b.codeSortie(), 2);
        QVERIFY2(TexteBilan(b).contains(
                     QStringLiteral("« TCI » (TCI.DB) : 3 lignes lues, 1 enregistrée, 2 refusées (à la place des ")),
                 qPrintable(TexteBilan(b)));
        QVERIFY2(TexteBilan(b).contains(QStringLiteral(
                     "    ligne 2, champ « Nb_Poutrelle » : la valeur « 1.5 » n'est pas un nombre entier.")),
                 qPrintable(TexteBilan(b)));
        // The refused third row is not in the catalogue.
        QSqlQuery q = tavo::test::RequeteCatalogue(QStringLiteral("SELECT COUNT(*) FROM TCI WHERE Num_Ordre = 3"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);

        // An extra rule given by the caller refuses rows too.
        RepriseDonnees r;
        QString err;
        QVERIFY(r.examiner(dossier, &err));
        OptionsReprise o;
        o.remplacer = true;
        // The rule gets the field name and value (its first argument is unused here) and returns a
        // refusal reason, or an empty string to accept. Row 1's 1.0 gives toInt() 1, so it is
        // refused too, and no row is written.
        o.verifierValeur = [](const QString &, const QString &champ, const QVariant &v) {
            return champ == QLatin1String("Nb_Poutrelle") && v.toInt() == 1 ? QStringLiteral("une seule poutrelle")
                                                                            : QString();
        };
        r.reprendre(o, b);
        QCOMPARE(bilanDe(b, QStringLiteral("TCI")).lignesEcrites, 0);
        QCOMPARE(bilanDe(b, QStringLiteral("TCI")).refus.at(0).raison, QStringLiteral("une seule poutrelle"));
    }

    // A catalogue table that holds rows is left alone unless replacing was
    // asked; with it, its rows are replaced in the same transaction.
    void destinationNonVide()
    {
        const QString dossier = nouveauDossier();
        // Lower-case and mixed-case file names are found like upper-case ones.
        EcrireTableParadox(dossier + QStringLiteral("/tci.db"), champsMontage(),
                           {{7, QStringLiteral("TCI 16"), 5.0, QStringLiteral("116"), 2, 0, 260.0}});
        EcrireTableParadox(dossier + QStringLiteral("/PTaxes.Db"), {{"Taxes", pxfAlpha, 10}, {"Taux", pxfNumber, 8}},
                           {{QStringLiteral("TVA"), 5.5}});
        // PTAXES is emptied, so among the folder's tables only TCI holds rows.
        executer(QStringLiteral("DELETE FROM PTAXES"));
        const int avant = tavo::test::CompterLignes(QStringLiteral("TCI"));
        QVERIFY(avant > 0);

        RepriseDonnees r;
        QString err;
        QVERIFY(r.examiner(dossier, &err));
        // Pairs of table name and row count, for the folder's tables that already hold rows in the
        // catalogue.
        const auto pleines = r.tablesNonVides(&err);
        QCOMPARE(pleines.size(), 1);
        QCOMPARE(pleines.at(0).first, QStringLiteral("TCI"));
        QCOMPARE(TexteTablesNonVides(pleines), QStringLiteral("TCI (%1 lignes)").arg(avant));

        // Without replacing, TCI keeps its rows and PTAXES is taken over, with exit code 2.
        BilanReprise b = reprendre(dossier, false);
        QCOMPARE(bilanDe(b, QStringLiteral("TCI")).etat, BilanTable::Etat::LaisseeNonVide);
        QCOMPARE(bilanDe(b, QStringLiteral("TCI")).lignesExistantes, avant);
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("TCI")), avant);
        QCOMPARE(bilanDe(b, QStringLiteral("PTAXES")).etat, BilanTable::Etat::Reprise);
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("PTAXES")), 1);
        QCOMPARE(b.codeSortie(), 2);
        QVERIFY2(TexteBilan(b).contains(QStringLiteral("« TCI » (tci.db) : laissée telle quelle, la table du catalogue "
                                                       "contient déjà %1 lignes.")
                                            .arg(avant)),
                 qPrintable(TexteBilan(b)));

        // With replacing, the exit code is 0 and TCI holds only the file's row, number 7.
        b = reprendre(dossier, true);
        QCOMPARE(b.codeSortie(), 0);
        QCOMPARE(bilanDe(b, QStringLiteral("TCI")).etat, BilanTable::Etat::Reprise);
        QVERIFY(bilanDe(b, QStringLiteral("TCI")).remplacee);
        QCOMPARE(tavo::test::LignesTable(QStringLiteral("TCI")).size(), 1);
        QCOMPARE(tavo::test::LignesTable(QStringLiteral("TCI")).at(0).at(0).toInt(), 7);
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("PTAXES")), 1); // replaced by the same single row
    }

    // Every kind of Paradox field written into the catalogue's own column
    // types and read back through them: dates, times and timestamps, logical
    // values into a logical column and into a count, BCD, money, whole
    // numbers, texts up to the column's width in characters (accents count
    // as one), a long memo; empty values stay empty. A text wider than its
    // column refuses its row, not the table.
    void typesDuCatalogue()
    {
        // PSOCIETE is recreated with one column of each catalogue type, named like the Paradox
        // fields below so each field lands in its own column.
        executer(QStringLiteral("DROP TABLE PSOCIETE"));
        executer(QStringLiteral("CREATE TABLE PSOCIETE (\"Code\" VARCHAR(10), \"Jour\" DATE, \"Heure\" TIME, "
                                "\"Horodatage\" TIMESTAMP, \"Logique\" BOOLEAN, \"Drapeau\" SMALLINT, "
                                "\"Bcd\" NUMERIC(17,2), \"Monnaie\" DOUBLE, \"Court\" SMALLINT, \"Long\" INTEGER, "
                                "\"Auto\" INTEGER, \"Texte\" VARCHAR(12), \"Memo\" TEXT)"));
        const QString dossier = nouveauDossier();
        const QString large = QStringLiteral("Béton œuvre€");
        // Twelve characters, and twelve bytes once encoded, since EnWindows1252 writes one byte
        // per character. It fits VARCHAR(12) exactly, while its Paradox field is 20 bytes wide.
        QCOMPARE(large.size(), 12);
        const QString memo = QStringLiteral("Entrevous « béton » à 12 € le m² ; ").repeated(30);
        const QDateTime horodatage(QDate(1999, 12, 31), QTime(23, 59, 59));
        const QVariant n;
        // Auto is set in every row. D2 leaves everything else null except two false logicals. D3
        // is "large" plus "x", 13 characters, which VARCHAR(12) refuses.
        EcrireTableParadox(dossier + QStringLiteral("/PSOCIETE.DB"),
                           {{"Code", pxfAlpha, 10},
                            {"Jour", pxfDate, 4},
                            {"Heure", pxfTime, 4},
                            {"Horodatage", pxfTimestamp, 8},
                            {"Logique", pxfLogical, 1},
                            {"Drapeau", pxfLogical, 1},
                            {"Bcd", pxfBCD, 17, 2},
                            {"Monnaie", pxfCurrency, 8},
                            {"Court", pxfShort, 2},
                            {"Long", pxfLong, 4},
                            {"Auto", pxfAutoInc, 4},
                            {"Texte", pxfAlpha, 20},
                            {"Memo", pxfMemoBLOb, 11}},
                           {{QStringLiteral("D1"), QDate(2024, 2, 29), QTime(10, 20, 30, 250), horodatage, true, true,
                             QStringLiteral("-123.45"), 12.5, -12, 123456, 1, large, memo},
                            {QStringLiteral("D2"), n, n, n, false, false, n, n, n, n, 2, n, n},
                            {QStringLiteral("D3"), n, n, n, true, true, n, n, n, n, 3, large + 'x', n}});
        const BilanReprise b = reprendre(dossier, true);
        const BilanTable &t = bilanDe(b, QStringLiteral("PSOCIETE"));
        QVERIFY2(t.etat == BilanTable::Etat::Reprise, qPrintable(t.message));
        // D1 and D2 are written; D3 is refused for its text.
        QCOMPARE(t.lignesEcrites, 2);
        QCOMPARE(t.lignesRefusees, 1);
        QCOMPARE(t.refus.at(0).ligne, 3);
        QCOMPARE(t.refus.at(0).champ, QStringLiteral("Texte"));
        QVERIFY2(t.refus.at(0).raison.contains(QStringLiteral("dépasse les 12 caractères du champ")),
                 qPrintable(t.refus.at(0).raison));

        const QList<QVariantList> l = tavo::test::LignesTable(QStringLiteral("PSOCIETE"));
        QCOMPARE(l.size(), 2);
        const QVariantList &v = l.at(0);
        QCOMPARE(v.at(1).toDate(), QDate(2024, 2, 29));
        QCOMPARE(v.at(2).toTime(), QTime(10, 20, 30, 250));
        QCOMPARE(v.at(3).toDateTime(), horodatage);
        QCOMPARE(v.at(4).toBool(), true);
        // A logical into SMALLINT becomes 1 or 0.
        QCOMPARE(v.at(5).toInt(), 1);
        QCOMPARE(v.at(6).toDouble(), -123.45);
        QCOMPARE(v.at(7).toDouble(), 12.5);
        QCOMPARE(v.at(8).toInt(), -12);
        QCOMPARE(v.at(9).toInt(), 123456);
        QCOMPARE(v.at(10).toInt(), 1);
        QCOMPARE(v.at(11).toString(), large);
        QCOMPARE(v.at(12).toString(), memo);
        const QVariantList &vide = l.at(1);
        // Every column of D2 was null in the file except the code (0), the logicals (4, 5) and
        // Auto (10).
        for (int k : {1, 2, 3, 6, 7, 8, 9, 11, 12})
            QVERIFY2(vide.at(k).isNull(), qPrintable(QString::number(k)));
        // False is a value, not an empty field.
        QVERIFY(!vide.at(4).isNull() && !vide.at(4).toBool());
        QVERIFY(!vide.at(5).isNull() && vide.at(5).toInt() == 0);
    }

    // The quote tables come across once the catalogue has them; a listed
    // table the catalogue lacks is named in the summary.
    void tablesDesDevis()
    {
        // Devis is created with the file's columns when the catalogue lacks it. It is then emptied
        // so that the takeover without replacing does not leave it alone.
        if (tavo::Catalogue::tableVerifiee(QStringLiteral("Devis")).isEmpty())
            executer(QStringLiteral("CREATE TABLE Devis (\"NumeroDevis\" VARCHAR(10), \"Chantier\" VARCHAR(255), "
                                    "\"Lieu\" VARCHAR(255), \"Entreprise\" VARCHAR(255), \"TonnageReel\" DOUBLE, "
                                    "\"TranspForfait\" SMALLINT, \"Forfait\" VARCHAR(15), \"Zone\" VARCHAR(10), "
                                    "\"PrixTonneTransp\" DOUBLE, \"TotalTransp\" DOUBLE, \"MontantTPF\" DOUBLE, "
                                    "\"TotalHT\" DOUBLE, \"MontantTVA\" DOUBLE, \"TotalTTC\" DOUBLE)"));
        executer(QStringLiteral("DELETE FROM Devis"));
        const QString dossier = nouveauDossier();
        EcrireTableParadox(
            dossier + QStringLiteral("/DEVIS.DB"),
            {{"NumeroDevis", pxfAlpha, 10},
             {"Chantier", pxfAlpha, 255},
             {"Lieu", pxfAlpha, 255},
             {"Entreprise", pxfAlpha, 255},
             {"TonnageReel", pxfNumber, 8},
             {"TranspForfait", pxfShort, 2},
             {"Forfait", pxfAlpha, 15},
             {"Zone", pxfAlpha, 10},
             {"PrixTonneTransp", pxfCurrency, 8},
             {"TotalTransp", pxfCurrency, 8},
             {"MontantTPF", pxfCurrency, 8},
             {"TotalHT", pxfCurrency, 8},
             {"MontantTVA", pxfCurrency, 8},
             {"TotalTTC", pxfCurrency, 8}},
            {{QStringLiteral("24020001"), QStringLiteral("MAISON DURAND"), QStringLiteral("SAINT-ÉTIENNE"),
              QStringLiteral("MAÇONNERIE RÉUNIE"), 12.4, 1, QStringLiteral("Semi"), QStringLiteral("Zone 2"), 310.0,
              310.0, 3.36, 2860.5, 572.1, 3432.6}});
        EcrireTableParadox(dossier + QStringLiteral("/DPOUTREL.DB"),
                           {{"NumeroDevis", pxfAlpha, 10}, {"NumeroLigne", pxfLong, 4}, {"NomTravee", pxfAlpha, 50}},
                           {{QStringLiteral("24020001"), 1, QStringLiteral("Séjour")}});
        const BilanReprise b = reprendre(dossier, false);
        const BilanTable &devis = bilanDe(b, QStringLiteral("Devis"));
        const BilanTable &lignes = bilanDe(b, QStringLiteral("DPoutrel"));
        // The outcome depends on whether the catalogue has DPoutrel.
        if (tavo::Catalogue::tableVerifiee(QStringLiteral("DPoutrel")).isEmpty()) {
            // Quotes never come across without their lines.
            QCOMPARE(lignes.etat, BilanTable::Etat::AbsenteDuCatalogue);
            QCOMPARE(devis.etat, BilanTable::Etat::Refusee);
            QVERIFY2(TexteBilan(b).contains(QStringLiteral("« DPoutrel » (DPOUTREL.DB) : La table n'existe pas dans le "
                                                           "catalogue « DataOutils » : rien n'a été repris.")),
                     qPrintable(TexteBilan(b)));
            return;
        }
        QCOMPARE(lignes.etat, BilanTable::Etat::Reprise);
        QCOMPARE(devis.etat, BilanTable::Etat::Reprise);
        const QList<QVariantList> l = tavo::test::LignesTable(QStringLiteral("Devis"));
        QCOMPARE(l.size(), 1);
        QCOMPARE(l.at(0).at(0).toString(), QStringLiteral("24020001"));
        QCOMPARE(l.at(0).at(2).toString(), QStringLiteral("SAINT-ÉTIENNE"));
        // Column 13 is TotalTTC, the fourteenth field.
        QCOMPARE(l.at(0).at(13).toDouble(), 3432.6);
        // TmpForme has no file in this folder.
        QCOMPARE(bilanDe(b, QStringLiteral("TmpForme")).etat, BilanTable::Etat::AbsenteDuDossier);
    }

    // The folder's quotes replace the catalogue's together with their lines,
    // in one transaction: the line tables the folder has are replaced, the
    // others emptied; a line of a quote the folder lacks is refused. Nothing
    // is written when one table of the group is refused, or when the group
    // holds rows and replacing was not asked; lines without quotes are not
    // taken over.
    void devisRemplacesAvecLeursLignes()
    {
        if (tavo::Catalogue::tableVerifiee(QStringLiteral("DPoutrel")).isEmpty())
            QSKIP("catalogue sans les tables des devis");
        // The quote's line tables. TmpForme names its quote column NumDevis; the others use
        // NumeroDevis.
        const QStringList lignesDevis = {QStringLiteral("DPoutrel"), QStringLiteral("DPoutre"),
                                         QStringLiteral("DPrelint"), QStringLiteral("TmpForme")};
        // One catalogue quote is seeded with a line in each line table, so the whole group holds
        // rows.
        executer(QStringLiteral("INSERT INTO Devis (NumeroDevis) VALUES ('23010101')"));
        for (const QString &t : lignesDevis.mid(0, 3))
            executer(QStringLiteral("INSERT INTO %1 (NumeroDevis, NumeroLigne) VALUES ('23010101', 1)").arg(t));
        executer(QStringLiteral("INSERT INTO TmpForme (NumDevis, NumLigne, NumForme) VALUES ('23010101', 1, 1)"));
        // Lists "table:first column" for every row of Devis and its line tables, to show what each
        // takeover changed.
        const auto catalogue = [&] {
            QStringList l;
            for (const QString &t : QStringList{QStringLiteral("Devis")} + lignesDevis)
                for (const QVariantList &ligne : tavo::test::LignesTable(t))
                    l << t + ':' + ligne.at(0).toString();
            return l;
        };
        const QStringList avant = catalogue();
        // Counts line rows whose quote is not in Devis. A failed query counts 1, so it cannot pass
        // as zero.
        const auto orphelines = [&] {
            int n = 0;
            for (const QString &t : lignesDevis) {
                const QString champ
                    = t == QLatin1String("TmpForme") ? QStringLiteral("NumDevis") : QStringLiteral("NumeroDevis");
                QSqlQuery q = tavo::test::RequeteCatalogue(
                    QStringLiteral("SELECT count(*) FROM %1 WHERE %2 NOT IN (SELECT NumeroDevis FROM Devis)")
                        .arg(t, champ));
                n += q.next() ? q.value(0).toInt() : 1;
            }
            return n;
        };

        const QString dossier = nouveauDossier();
        EcrireTableParadox(dossier + QStringLiteral("/DEVIS.DB"),
                           {{"NumeroDevis", pxfAlpha, 10}, {"Chantier", pxfAlpha, 50}},
                           {{QStringLiteral("24020001"), QStringLiteral("MAISON DURAND")}});
        // The second line names quote 24029999, which the folder's Devis lacks.
        EcrireTableParadox(dossier + QStringLiteral("/DPOUTREL.DB"),
                           {{"NumeroDevis", pxfAlpha, 10}, {"NumeroLigne", pxfLong, 4}, {"NomTravee", pxfAlpha, 50}},
                           {{QStringLiteral("24020001"), 1, QStringLiteral("Séjour")},
                            {QStringLiteral("24029999"), 1, QStringLiteral("Garage")}});
        // Inconnu is a field the catalogue's DPrelint lacks, so this table is refused.
        EcrireTableParadox(dossier + QStringLiteral("/DPRELINT.DB"),
                           {{"NumeroDevis", pxfAlpha, 10}, {"NumeroLigne", pxfShort, 2}, {"Inconnu", pxfAlpha, 5}},
                           {{QStringLiteral("24020001"), 1, QStringLiteral("x")}});

        // Without replacing, all five tables of the group are left alone, those with no file too,
        // because the group holds rows.
        BilanReprise b = reprendre(dossier, false);
        for (const QString &t : QStringList{QStringLiteral("Devis")} + lignesDevis)
            QCOMPARE(bilanDe(b, t).etat, BilanTable::Etat::LaisseeNonVide);
        QCOMPARE(b.codeSortie(), 2);
        QCOMPARE(catalogue(), avant);

        // One table of the group refused: none of it is written.
        b = reprendre(dossier, true);
        QCOMPARE(bilanDe(b, QStringLiteral("DPrelint")).etat, BilanTable::Etat::Refusee);
        QCOMPARE(bilanDe(b, QStringLiteral("Devis")).etat, BilanTable::Etat::Refusee);
        QVERIFY2(TexteBilan(b).contains(QStringLiteral("« Devis » (DEVIS.DB) : Rien n'a été repris de cette table : "
                                                       "les tables des devis sont reprises ensemble et « DPrelint » ne "
                                                       "l'a pas été.")),
                 qPrintable(TexteBilan(b)));
        // The seeded rows are all still there.
        QCOMPARE(catalogue(), avant);

        // With DPRELINT.DB removed, no table of the group is refused.
        QVERIFY(QFile::remove(dossier + QStringLiteral("/DPRELINT.DB")));
        RepriseDonnees r;
        QString err;
        QVERIFY(r.examiner(dossier, &err));
        // Five tables hold rows: Devis and its four line tables, whether they have a file or not.
        QCOMPARE(r.tablesNonVides(&err).size(), 5);
        b = reprendre(dossier, true);
        QCOMPARE(bilanDe(b, QStringLiteral("Devis")).etat, BilanTable::Etat::Reprise);
        const BilanTable &travees = bilanDe(b, QStringLiteral("DPoutrel"));
        QCOMPARE(travees.lignesEcrites, 1);
        QCOMPARE(travees.refus.size(), 1);
        QCOMPARE(travees.refus.at(0).ligne, 2);
        QCOMPARE(travees.refus.at(0).champ, QStringLiteral("NumeroDevis"));
        // The line tables without a file are emptied along with the replaced quotes.
        for (const QString &t : lignesDevis.mid(1))
            QCOMPARE(bilanDe(b, t).etat, BilanTable::Etat::Videe);
        QVERIFY2(TexteBilan(b).contains(QStringLiteral("« DPoutre » : 1 ligne retirée avec les devis remplacés")),
                 qPrintable(TexteBilan(b)));
        QVERIFY2(TexteBilan(b).contains(QStringLiteral("ligne 2, champ « NumeroDevis » : le devis « 24029999 » n'est "
                                                       "pas dans la table « Devis » reprise du dossier")),
                 qPrintable(TexteBilan(b)));
        // Only the folder's quote and its valid line remain.
        QCOMPARE(catalogue(), (QStringList{QStringLiteral("Devis:24020001"), QStringLiteral("DPoutrel:24020001")}));
        QCOMPARE(orphelines(), 0);

        // Lines without their quotes are not taken over.
        const QString seules = nouveauDossier();
        // A folder with line rows and no Devis file.
        EcrireTableParadox(seules + QStringLiteral("/DPOUTRE.DB"),
                           {{"NumeroDevis", pxfAlpha, 10}, {"NumeroLigne", pxfShort, 2}},
                           {{QStringLiteral("24020001"), 2}});
        b = reprendre(seules, true);
        QCOMPARE(bilanDe(b, QStringLiteral("DPoutre")).etat, BilanTable::Etat::Refusee);
        QVERIFY2(bilanDe(b, QStringLiteral("DPoutre")).message.contains(QStringLiteral("qu'avec leurs devis")),
                 qPrintable(bilanDe(b, QStringLiteral("DPoutre")).message));
        // DPoutre was emptied by the previous takeover and stays empty.
        QCOMPARE(tavo::test::CompterLignes(QStringLiteral("DPoutre")), 0);
    }

    // Two files for one table (names differing only by case) are not guessed between.
    void fichiersEnDouble()
    {
        const QString dossier = nouveauDossier();
        // Two empty tables whose names differ only by case, both mapping to TCI.
        EcrireTableParadox(dossier + QStringLiteral("/TCI.DB"), champsMontage(), {});
        EcrireTableParadox(dossier + QStringLiteral("/tci.db"), champsMontage(), {});
        const BilanReprise b = reprendre(dossier, true);
        QCOMPARE(bilanDe(b, QStringLiteral("TCI")).etat, BilanTable::Etat::Refusee);
        QVERIFY(bilanDe(b, QStringLiteral("TCI")).message.contains(QStringLiteral("plusieurs fichiers")));
    }

    // The command line of the built program: summary, the tables left alone
    // named with their rows, exit codes.
    void ligneDeCommande()
    {
        const QString dossier = nouveauDossier();
        EcrireTableParadox(dossier + QStringLiteral("/TCI.DB"), champsMontage(),
                           {{1, QStringLiteral("TCI 16"), 4.0, QStringLiteral("114"), 1, 1, 250.0}});
        const int avant = tavo::test::CompterLignes(QStringLiteral("TCI"));
        // The test's own connection is closed before the program works on the catalogue.
        tavo::Catalogue::Deconnecter();

        // Runs the built Outils program with the given arguments, reads its standard output and
        // errors as UTF-8, and returns its exit code. 60 s without an end stops the run.
        auto lancer = [](const QStringList &arguments, QString &sortie, QString &erreurs) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            p.setProcessEnvironment(env);
            p.start(tavo::test::DossierProgrammes() + QStringLiteral("/Outils"), arguments);
            if (!p.waitForFinished(60000))
                qFatal("Outils ne répond pas");
            sortie = QString::fromUtf8(p.readAllStandardOutput());
            erreurs = QString::fromUtf8(p.readAllStandardError());
            return p.exitCode();
        };
        QString sortie, erreurs;
        // Without --remplacer, the non-empty TCI is left alone and the exit code is 2.
        QCOMPARE(lancer({QStringLiteral("--reprendre"), dossier}, sortie, erreurs), 2);
        QVERIFY2(erreurs.contains(
                     QStringLiteral("laissées telles quelles : TCI (%1 lignes). Relancez avec --remplacer").arg(avant)),
                 qPrintable(erreurs));
        QVERIFY2(sortie.contains(QStringLiteral("« TCI » (TCI.DB) : laissée telle quelle")), qPrintable(sortie));

        QCOMPARE(lancer({QStringLiteral("--reprendre"), dossier, QStringLiteral("--remplacer")}, sortie, erreurs), 0);
        QVERIFY2(
            sortie.contains(QStringLiteral("« TCI » (TCI.DB) : 1 ligne lue, 1 enregistrée (à la place des %1 lignes "
                                           "qu'elle contenait).")
                                .arg(avant)),
            qPrintable(sortie));
        // Catalogue tables with no file in the folder are listed as left alone.
        QVERIFY2(sortie.contains(QStringLiteral("Tables sans fichier dans le dossier, laissées telles quelles dans le "
                                                "catalogue : HOURDIAT, HOURDIST, POLYSTYR, ")),
                 qPrintable(sortie));
        QVERIFY2(!erreurs.contains(QStringLiteral("Relancez")), qPrintable(erreurs));

        // A missing folder, a folder with no suite table, no folder argument and an unknown
        // argument each give exit code 2.
        QCOMPARE(lancer({QStringLiteral("--reprendre"), dossier + QStringLiteral("/absent")}, sortie, erreurs), 2);
        QVERIFY2(erreurs.contains(QStringLiteral("est introuvable")), qPrintable(erreurs));
        QCOMPARE(lancer({QStringLiteral("--reprendre"), nouveauDossier()}, sortie, erreurs), 2);
        QVERIFY2(erreurs.contains(QStringLiteral("ne contient aucune table de la suite (fichiers HOURDIAT.DB, "
                                                 "HOURDIST.DB, TCI.DB…) : rien n'a été repris.")),
                 qPrintable(erreurs));
        QCOMPARE(lancer({QStringLiteral("--reprendre")}, sortie, erreurs), 2);
        QCOMPARE(lancer({QStringLiteral("--reprendre"), dossier, QStringLiteral("--vite")}, sortie, erreurs), 2);
        QVERIFY2(erreurs.contains(QStringLiteral("Argument inattendu : « --vite »")), qPrintable(erreurs));
    }
};

// Runs the tests under a QCoreApplication without a GUI. The .moc include builds the Q_OBJECT
// class declared in this file.
QTEST_GUILESS_MAIN(TestReprise)
#include "tst_reprise.moc"
