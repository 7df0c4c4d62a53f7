// Chiffrage run from the command line, as a separate program over the test's
// own catalogue: the worked quote and its variants, storing and reading back,
// refused documents, a catalogue error, several programs creating quotes at
// once, and a program killed in the middle of its save.

#include "BaseDevis.h"
#include "ContourTravee.h"
#include "EtudeDevis.h"
#include "Fixture.h"

#include "Catalogue.h"
#include "Formatage.h"
#include "UCalculDevis.h"
#include "LectureStricte.h"
#include "Messages.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;
using namespace tavo::chiffrage;
using essai::DocumentType;
using essai::EnJson;
using essai::Lire;

namespace {

struct Sortie {
    int code = -1;
    QJsonObject json;
    QString erreur;
    QString texte;
};

QString programme()
{
    return test::DossierProgrammes() + QStringLiteral("/Chiffrage");
}

// Runs the program once with the given arguments and collects what it printed. Standard input is
// written and then closed only when entree is not null. A caller that passes "{}" or a whole
// document therefore gives the program a finished input. A caller that passes nothing leaves the
// input channel open.
Sortie lancer(const QStringList &arguments, const QByteArray &entree = {})
{
    QProcess p;
    p.start(programme(), arguments);
    // An empty but non-null array still takes this branch, so closing the write channel tells a
    // program reading "-" that its input has ended instead of leaving it waiting until the 60 s
    // timeout.
    if (!entree.isNull()) {
        p.write(entree);
        p.closeWriteChannel();
    }
    // Defaults stand for the case where the program did not finish within 60 s: code -1, empty
    // JSON and texts, so no exit-code check can pass by accident.
    Sortie s;
    if (!p.waitForFinished(60000))
        return s;
    // A killed or crashed run reports -2, never its raw exit code, so a crash can never be read as
    // exit 0, 2 or 3.
    s.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    // Standard output is read once and kept twice: raw in texte for the plain-text checks, parsed
    // in json for the --json ones.
    const QByteArray sortie = p.readAllStandardOutput();
    s.texte = QString::fromUtf8(sortie);
    // Output that is not a JSON object yields an empty object; its values then read as Undefined,
    // which isNull() rejects and toArray() turns into an empty array.
    s.json = QJsonDocument::fromJson(sortie).object();
    s.erreur = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// Prices a document sent on standard input ("-" as the file name). The default options only ask
// for JSON output; callers that pass their own options repeat --json whenever they read s.json.
Sortie chiffrer(const QJsonObject &doc, const QStringList &options = {QStringLiteral("--json")})
{
    return lancer(QStringList{QStringLiteral("--calcul"), QStringLiteral("-")} + options, EnJson(doc));
}

// A value of the output by its path: "devis/TotalHT", "travees/0/PrixHT".
QJsonValue valeur(const QJsonObject &o, const QString &chemin)
{
    QJsonValue v = o;
    for (const QString &p : chemin.split(QLatin1Char('/'))) {
        bool indice = false;
        const int i = p.toInt(&indice);
        v = indice ? v.toArray().at(i) : v.toObject().value(p);
    }
    return v;
}

// Relative tolerance of 1e-9 of the expected value b, with an absolute floor of 1e-9 when |b| < 1.
// For b = 630.15 the accepted gap is about 6.3e-7; for b = 0.5 it stays 1e-9.
bool proche(double a, double b)
{
    return qAbs(a - b) <= 1e-9 * qMax(1.0, qAbs(b));
}

// Takes the document by value, so the caller's object is untouched. The returned copy has the key
// added or replaced.
QJsonObject avec(QJsonObject doc, const QString &cle, const QJsonValue &v)
{
    doc.insert(cle, v);
    return doc;
}

// The first span of the standard document, used as the base for every single-span variant below.
QJsonObject traveeType()
{
    return DocumentType().value(QStringLiteral("travees")).toArray().at(0).toObject();
}

// Builds the standard document with its spans replaced by one span: the standard first span with
// the changes merged over it (insert overwrites), then the listed keys removed. Removal comes
// after the merge, so a key that is both changed and removed ends up absent. Spans after the first
// are dropped.
QJsonObject avecTravee(const QJsonObject &changements, const QStringList &retirer = {})
{
    // Starts from a fresh copy of the standard span each call, so rows built earlier never leak
    // into later ones.
    QJsonObject t = traveeType();
    for (auto it = changements.begin(); it != changements.end(); ++it)
        t.insert(it.key(), it.value());
    for (const QString &c : retirer)
        t.remove(c);
    return avec(DocumentType(), QStringLiteral("travees"), QJsonArray{t});
}

// The demonstration floor: 4.00 × 5.20, bearing on its first side.
QJsonArray rectangle()
{
    return {QJsonArray{0, 0}, QJsonArray{4.0, 0}, QJsonArray{4.0, 5.2}, QJsonArray{0, 5.2}};
}

// A single span given by the rectangular outline bearing on side 1. The changes may replace the
// outline or the bearing side, or add openings. "surface" is removed because the program refuses a
// span that gives both a surface and an outline.
QJsonObject parContour(const QJsonObject &changements)
{
    QJsonObject c{{QStringLiteral("contour"), rectangle()}, {QStringLiteral("appui"), 1}};
    for (auto it = changements.begin(); it != changements.end(); ++it)
        c.insert(it.key(), it.value());
    return avecTravee(c, {QStringLiteral("surface")});
}

// How many times a text stands in a PDF file's text (pdftotext), -1 without it.
int occurrencesPdf(const QString &fichier, const QString &texte)
{
    // Returns -1 when pdftotext cannot run, takes more than 30 s or exits with an error. Otherwise
    // it returns the count of non-overlapping occurrences in the extracted text.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {fichier, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    return int(QString::fromUtf8(p.readAllStandardOutput()).count(texte));
}

// Counts the stored quotes. Most tests assert it afterwards to prove that a refused or price-only
// run wrote no header.
int nombreDeDevis()
{
    return Lire(QStringLiteral("SELECT COUNT(*) FROM Devis")).toInt();
}

} // namespace

// Lets QJsonObject serve as a column type of the data-driven tests below.
Q_DECLARE_METATYPE(QJsonObject)

class TestLigneCommandeDevis : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every test function. Each test relies on starting from the prepared
    // catalogue, not on what an earlier one stored, repriced or dropped.
    // numerosDistinctsEntreProgrammes, for example, expects exactly 6 quotes after earlier tests
    // stored others.
    void init()
    {
        QString err;
        QVERIFY2(essai::PreparerCatalogue(&err), qPrintable(err));
    }

    // The standard document priced without --enregistrer, so NumeroDevis is null and no row is
    // written. The figures trace as: span PrixHT 375 = PrixUnitaire 18.75 × QTE 20 m²; TotalHT 525
    // = 375 + transport 150; TotalTTC 630.15 = 525 + TPF 1.88 + TVA 103.27. The weight follows the
    // same way: PoidsTravee 3928.57 kg = 196.43 kg/m² × 20, and TonnageReel 3.9286 t is that
    // weight over 1000. Rounded amounts go through QCOMPARE's fuzzy double compare, unrounded ones
    // through proche.
    void casType()
    {
        const Sortie s = chiffrer(DocumentType());
        QCOMPARE(s.code, 0);
        const QJsonObject d = s.json.value(QStringLiteral("devis")).toObject();
        QVERIFY(d.value(QStringLiteral("NumeroDevis")).isNull());
        QCOMPARE(d.value(QStringLiteral("Chantier")).toString(), QStringLiteral("MAISON DURAND"));
        QCOMPARE(d.value(QStringLiteral("Entreprise")).toString(), QStringLiteral("BÂTI OUEST"));
        QCOMPARE(d.value(QStringLiteral("TotalTransp")).toDouble(), 150.0);
        QCOMPARE(d.value(QStringLiteral("TotalHT")).toDouble(), 525.0);
        QCOMPARE(d.value(QStringLiteral("MontantTPF")).toDouble(), 1.88);
        QCOMPARE(d.value(QStringLiteral("MontantTVA")).toDouble(), 103.27);
        QVERIFY(proche(d.value(QStringLiteral("TotalTTC")).toDouble(), 630.15));
        QVERIFY(proche(d.value(QStringLiteral("TonnageReel")).toDouble(), 3.9285714285714284));
        QCOMPARE(d.value(QStringLiteral("Zone")).toString(), QStringLiteral("Zone 3"));
        const QJsonObject t = valeur(s.json, QStringLiteral("travees/0")).toObject();
        QCOMPARE(t.value(QStringLiteral("PrixUnitaire")).toDouble(), 18.75);
        QVERIFY(proche(t.value(QStringLiteral("PoidsM2")).toDouble(), 196.42857142857142));
        QCOMPARE(t.value(QStringLiteral("PrixHT")).toDouble(), 375.0);
        QVERIFY(proche(t.value(QStringLiteral("PoidsTravee")).toDouble(), 3928.5714285714284));
        QVERIFY(proche(t.value(QStringLiteral("PrixEntrevous")).toDouble(), 214.28571428571428));
        QCOMPARE(t.value(QStringLiteral("EntrevousBeton")).toInt(), 1);
        QCOMPARE(t.value(QStringLiteral("Jum")).toString(), QStringLiteral("S"));
        QCOMPARE(t.value(QStringLiteral("RemisePoutrelle")).toDouble(), 10.0); // the joist's own
        QCOMPARE(valeur(s.json, QStringLiteral("recapitulatif/planchers/QTE")).toDouble(), 20.0);
        QCOMPARE(valeur(s.json, QStringLiteral("recapitulatif/planchers/PRIXMOYEN")).toDouble(), 18.75);
        // With no beam lines the beam summary's average price is null, not 0.
        QVERIFY(valeur(s.json, QStringLiteral("recapitulatif/poutres/PRIXMOYEN")).isNull());
        QCOMPARE(s.json.value(QStringLiteral("messages")).toArray().size(), 0);
        // Priced only: nothing stored.
        QCOMPARE(nombreDeDevis(), 0);
    }

    // Each row is a document and a map from output path to expected number. Integers and flags
    // such as EntrevousBeton or Jumelee are compared as numbers through the same tolerance.
    void variantes_data()
    {
        QTest::addColumn<QJsonObject>("document");
        QTest::addColumn<QVariantMap>("attendu");
        QTest::newRow("polystyrène") << avecTravee({{"famille", "polystyrene"}, {"entrevous", "PS50"}})
                                     << QVariantMap{{"devis/MontantTPF", 0.80},
                                                    {"travees/0/EntrevousBeton", 0},
                                                    {"travees/0/FamilleEntrevous", 1}};
        QTest::newRow("jumelée 137") << avecTravee({{"poutrelle", "P137"}, {"jumelee", true}})
                                     << QVariantMap{{"travees/0/PrixUnitaire", 20.547945205479451},
                                                    {"travees/0/Jumelee", 1}};
        // Expected unit price traced from its parts: (5.0 + 0.6 × 5) × 100 / 56 = 800 / 56 ≈
        // 14.2857.
        QTest::newRow("remises saisies") << avecTravee({{"remise_poutrelle", 0}, {"remise_entrevous", 50}})
                                         << QVariantMap{{"travees/0/PrixUnitaire", (5.0 + 0.6 * 5) * 100 / 56},
                                                        {"travees/0/RemiseEntrevous", 50}};
        // Transport by the tonne: 12 × 3.9285714 t = 47.142857. TotalHT is 375 + 47.142857 =
        // 422.142857, rounded to cents 422.14. The redevance stays 1.88 as in the standard quote.
        QTest::newRow("à la tonne") << avec(DocumentType(), "transport",
                                            QJsonObject{{"mode", "tonne"}, {"prix_tonne", 12}})
                                    << QVariantMap{{"devis/TotalTransp", 47.142857142857146},
                                                   {"devis/MontantTPF", 1.88},
                                                   {"devis/TotalHT", 422.14},
                                                   {"devis/TranspForfait", 2}};
        // Without transport the total is the span alone, 375.
        QTest::newRow("sans transport") << avec(DocumentType(), "transport", QJsonObject{{"mode", "aucun"}})
                                        << QVariantMap{{"devis/TotalHT", 375.0}, {"devis/TotalTransp", 0.0}};
        // A quote holding only beams. The spans are emptied and transport switched off, so the
        // total is the beam line alone. Two beams of 5 m give QTE 10 m, and 10 × PuHT 28.5 gives
        // PrixHT 285.
        QJsonObject poutres = avec(DocumentType(), "travees", QJsonArray());
        poutres.insert("transport", QJsonObject{{"mode", "aucun"}});
        poutres.insert("poutres", QJsonArray{QJsonObject{{"longueur", 5}, {"nombre", 2}, {"type", "PR30"}}});
        QTest::newRow("ligne de poutres") << poutres
                                          << QVariantMap{{"poutres/0/PrixHTPoutre", 285.0},
                                                         {"poutres/0/PuHTPoutre", 28.5},
                                                         {"poutres/0/PoidsPoutre", 500.0},
                                                         {"devis/TotalHT", 285.0},
                                                         {"recapitulatif/poutres/QTE", 10.0}};
        // Reuses the beam-only document with its beams emptied, leaving one lintel of 1 m as the
        // whole quote: TotalHT 25, redevance rounded to 0.12.
        QJsonObject prelinteau = avec(poutres, "poutres", QJsonArray());
        prelinteau.insert("prelinteaux", QJsonArray{QJsonObject{{"longueur", 1}, {"nombre", 1}, {"type", "PL25"}}});
        QTest::newRow("redevance de 0,125")
            << prelinteau << QVariantMap{{"devis/TotalHT", 25.0}, {"devis/MontantTPF", 0.12}};
        // The shapes' own dimensions come out enlarged. Rectangle 4 × 5 reports 20.91 = 4.10 ×
        // 5.10, and parallelogram 3 × 2.333 reports 7.5423 = 3.10 × 2.433. The span's surface is
        // the sum of the five, 45.5923.
        const QJsonArray formes{QJsonObject{{"forme", "Rectangle"}, {"L1", 4}, {"L2", 5}},
                                QJsonObject{{"forme", "Cercle"}, {"L3", 2}},
                                QJsonObject{{"forme", "Demi-Cercle"}, {"L3", 2}},
                                QJsonObject{{"forme", "En L"}, {"L1", 2}, {"L2", 1}, {"L3", 5}, {"L4", 4}},
                                QJsonObject{{"forme", "Parallèlogramme"}, {"L1", 3}, {"L2", 2.333}}};
        // The lambda is called at once so that the row gets a span with "formes" and no "surface",
        // the two being exclusive.
        QTest::newRow("formes") <<
            [&] {
                QJsonObject t = traveeType();
                t.remove("surface");
                t.insert("formes", formes);
                return avec(DocumentType(), "travees", QJsonArray{t});
            }()
                                << QVariantMap{{"formes/0/Surface", 20.91},
                                               {"formes/1/Surface", 3.46},
                                               {"formes/2/Surface", 1.73},
                                               {"formes/3/Surface", 11.91},
                                               {"formes/4/Surface", 7.5423},
                                               {"formes/4/NumForme", 5},
                                               {"travees/0/Surface", 20.91 + 3.46 + 1.73 + 11.91 + 7.5423}};
    }
    // Every expected path is checked with a relative tolerance. On failure the message gives the
    // path and the value read with 17 significant digits, enough to reproduce the exact double. A
    // path missing from the output reads as 0.
    void variantes()
    {
        QFETCH(QJsonObject, document);
        QFETCH(QVariantMap, attendu);
        const Sortie s = chiffrer(document);
        QCOMPARE(s.code, 0);
        for (auto it = attendu.begin(); it != attendu.end(); ++it) {
            const double v = valeur(s.json, it.key()).toDouble();
            QVERIFY2(proche(v, it.value().toDouble()),
                     qPrintable(QStringLiteral("%1 = %2").arg(it.key()).arg(v, 0, 'g', 17)));
        }
    }

    // A 12-line long document, which the later comment on DocumentLong(1500) implies is split into
    // 4 spans, 4 beams and 4 lintels. It is priced from a file and stored, then read back with
    // --devis. The read-back JSON must equal the JSON printed at save time, field for field.
    void enregistrementPuisLecture()
    {
        QTemporaryDir dossier;
        const QString fichier = dossier.filePath(QStringLiteral("devis.json"));
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(EnJson(essai::DocumentLong(12)));
        f.close();
        const Sortie s
            = lancer({QStringLiteral("--calcul"), fichier, QStringLiteral("--enregistrer"), QStringLiteral("--json")});
        QCOMPARE(s.code, 0);
        const QString numero = valeur(s.json, QStringLiteral("devis/NumeroDevis")).toString();
        // Stored quotes get an 8-character number, and every line carries it.
        QCOMPARE(numero.size(), 8);
        QCOMPARE(valeur(s.json, QStringLiteral("travees/3/NumeroDevis")).toString(), numero);
        QCOMPARE(valeur(s.json, QStringLiteral("prelinteaux/3/NumeroLigne")).toInt(), 4);
        // All 4 spans stored in DPoutrel under the quote's number.
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM DPoutrel WHERE \"NumeroDevis\" = ?"), {numero}).toInt(), 4);
        const Sortie relu = lancer({QStringLiteral("--devis"), numero, QStringLiteral("--json")});
        QCOMPARE(relu.code, 0);
        QCOMPARE(relu.json, s.json);
        // Plain text: the totals as the window shows them.
        const Sortie texte = lancer({QStringLiteral("--devis"), numero});
        QCOMPARE(texte.code, 0);
        QVERIFY2(texte.texte.contains(QStringLiteral("Devis : ") + numero), qPrintable(texte.texte));
    }

    void lectureStricte_data()
    {
        // Calls the strict reader in-process. An empty expected error means the text must be
        // accepted. QString::contains("") is always true, so the message check then passes on its
        // own.
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<QString>("erreur"); // empty: read
        QTest::newRow("échappements et paire de demi-caractères")
            << QByteArray("\xEF\xBB\xBF{\"a\": \"\\u00e9\\ud83c\\udfe0\\n\\\"\", \"b\": [1, -0.5e2, true, null]}")
            << QString();
        // Out-of-range numbers are accepted: 1e400 and -1e400 become infinities, 1e-400 becomes 0,
        // as the test function checks.
        QTest::newRow("nombre infini") << QByteArray("[1e400, -1e400, 1e-400]") << QString();
        // "0" is read as a complete number, so the "1" at column 3 is an unexpected token rather
        // than part of the number.
        QTest::newRow("zéro en tête") << QByteArray("[01]")
                                      << "ligne 1, colonne 3 : « , » ou « ] » est attendu, « 1 » est trouvé.";
        QTest::newRow("exposant sans chiffre") << QByteArray("[2e]") << "ligne 1, colonne 2 : nombre mal écrit.";
        QTest::newRow("virgule finale") << QByteArray("[1,]") << "ligne 1, colonne 4 : une valeur est attendue, « ] »";
        QTest::newRow("texte après la fin") << QByteArray("{}\n x") << "ligne 2, colonne 2 : du texte suit la fin";
        QTest::newRow("mot coupé") << QByteArray("[tr") << "ligne 1, colonne 2 : le document s'arrête avant sa fin";
        QTest::newRow("échappement inconnu") << QByteArray("[\"a\\qb\"]") << "ligne 1, colonne 4 : « \\q »";
        QTest::newRow("tabulation dans un texte") << QByteArray("[\"a\tb\"]") << "un caractère de contrôle (code 9)";
        // 65 opening brackets: one level past the 64 allowed.
        QTest::newRow("trop imbriqué") << QByteArray(65, '[') << "imbriqué sur plus de 64 niveaux";
        // 0xC0 0xAF is an overlong UTF-8 encoding, and 0xED 0xA0 0x80 encodes a surrogate. UTF-8
        // forbids both.
        QTest::newRow("UTF-8 trop long") << QByteArray("[\"\xC0\xAF\"]")
                                         << "n'est pas un texte UTF-8 valide, ligne 1, colonne 3 : l'octet 0xC0";
        QTest::newRow("demi-caractère codé en UTF-8") << QByteArray("[\"\xED\xA0\x80\"]") << "l'octet 0xED";
        // Columns count characters, not bytes. "é" is two bytes but one column, so the "2" stands
        // at column 9 (it would be 10 in bytes).
        QTest::newRow("colonne en caractères")
            << QByteArray("{\"é\": 1 2}") << "ligne 1, colonne 9 : « , » ou « } » est attendu, « 2 »";
    }
    void lectureStricte()
    {
        QFETCH(QByteArray, texte);
        QFETCH(QString, erreur);
        QJsonValue v;
        QString lue;
        // The reader's result must be true exactly when no error is expected.
        QCOMPARE(LireJsonStrict(texte, v, lue), erreur.isEmpty());
        QVERIFY2(lue.contains(erreur), qPrintable(lue));
        // The two accepting rows with notable values also check what was read: the decoded text
        // with its combined character, and the infinities and zero.
        if (QTest::currentDataTag() == QByteArray("échappements et paire de demi-caractères"))
            QCOMPARE(v.toObject().value("a").toString(), QString::fromUtf8("é\xF0\x9F\x8F\xA0\n\""));
        if (QTest::currentDataTag() == QByteArray("nombre infini"))
            QCOMPARE(v.toArray(), (QJsonArray{qInf(), -qInf(), 0.0}));
    }

    void documentsRefuses_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("message");
        const QByteArray type = EnJson(DocumentType());
        auto remplacer = [&](const QByteArray &avant, const QByteArray &apres) {
            QByteArray d = type;
            return d.replace(avant, apres);
        };
        // A beam line that is valid on its own (5 m, 2 × PR30), with only the listed fields
        // overridden. A row then fails on that one field.
        auto poutre = [](const QJsonObject &p) {
            QJsonObject l{{"longueur", 5}, {"nombre", 2}, {"type", "PR30"}};
            for (auto it = p.begin(); it != p.end(); ++it)
                l.insert(it.key(), it.value());
            return EnJson(avec(DocumentType(), "poutres", QJsonArray{l}));
        };
        auto transport = [](const QJsonObject &t) { return EnJson(avec(DocumentType(), "transport", t)); };
        // The form of the document.
        QTest::newRow("pas du JSON") << QByteArray("{\"chantier\": ") << "n'est pas du JSON valide";
        // The first 30 bytes of the standard document: the reader runs out at column 31.
        QTest::newRow("document coupé") << type.left(30)
                                        << "n'est pas du JSON valide, ligne 1, colonne 31 : le document s'arrête "
                                           "avant sa fin";
        // On the second line, two spaces, the quoted name in columns 3–12 and a space put the
        // unexpected quote at column 14.
        QTest::newRow("deuxième ligne") << QByteArray("{\n  \"chantier\" \"x\"}")
                                        << "ligne 2, colonne 14 : « : » est attendu après le nom de champ « chantier »";
        QTest::newRow("champ donné deux fois") << remplacer("\"surface\":20", "\"surface\":24.5,\"surface\":2450")
                                               << "le champ « surface » est donné deux fois dans travees[0].";
        // The Latin-1 byte 0xE9 after "Caf" is the 18th byte of the line, where UTF-8 decoding
        // fails.
        QTest::newRow("UTF-8 invalide") << QByteArray("{\"chantier\": \"Caf\xe9\"}")
                                        << "n'est pas un texte UTF-8 valide, ligne 1, colonne 18 : l'octet 0xE9";
        QTest::newRow("poutrelle manquante")
            << EnJson(avecTravee({}, {"poutrelle"})) << "« travees[0].poutrelle » : il manque.";
        QTest::newRow("surface en texte")
            << EnJson(avecTravee({{"surface", "20"}})) << "« travees[0].surface » : un nombre est attendu.";
        QTest::newRow("famille inconnue")
            << EnJson(avecTravee({{"famille", "bois"}})) << "« travees[0].famille » : « bois » n'est pas une famille";
        QTest::newRow("champ mal écrit") << EnJson(avecTravee({{"remise_poutrele", 3}}))
                                         << "« travees[0].remise_poutrele » : ce champ est inconnu.";
        QTest::newRow("forme inconnue") << EnJson(
            avecTravee({{"formes", QJsonArray{QJsonObject{{"forme", "Losange"}, {"L1", 2}}}}}, {"surface"}))
                                        << "« travees[0].formes[0].forme » : « Losange » n'est pas une forme";
        // A span given by its outline: one of surface, shapes or outline, the
        // outline's faults named by their place.
        QTest::newRow("surface et contour")
            << EnJson(avecTravee({{"contour", rectangle()}, {"appui", 1}}))
            << "« travees[0].surface » : donnez soit « surface », soit « formes », soit « contour ».";
        QTest::newRow("appui sans contour") << EnJson(avecTravee({{"appui", 1}}))
                                            << "« travees[0].appui » : ce champ ne s'emploie qu'avec « contour ».";
        QTest::newRow("point illisible") << EnJson(
            parContour({{"contour", QJsonArray{QJsonArray{0, 0}, QJsonArray{4, "x"}, QJsonArray{4, 5}}}}))
                                         << "« travees[0].contour[1][1] » : un nombre est attendu.";
        // The second and third points are swapped, so two sides of the outline cross.
        QTest::newRow("contour croisé") << EnJson(parContour(
            {{"contour", QJsonArray{QJsonArray{0, 0}, QJsonArray{4, 5.2}, QJsonArray{4, 0}, QJsonArray{0, 5.2}}}}))
                                        << "« travees[0].contour » : Le contour du plancher se croise";
        QTest::newRow("points confondus")
            << EnJson(parContour({{"contour",
                                   QJsonArray{QJsonArray{0, 0}, QJsonArray{4, 0}, QJsonArray{4, 0}, QJsonArray{4, 5.2},
                                              QJsonArray{0, 5.2}}}}))
            << "« travees[0].contour[1] » : Les points 2 et 3 du contour sont confondus";
        QTest::newRow("côté d'appui inexistant")
            << EnJson(parContour({{"appui", 7}})) << "« travees[0].appui » : Le côté d'appui 7 n'existe pas";
        QTest::newRow("trémie hors du contour")
            << EnJson(parContour(
                   {{"tremies", QJsonArray{QJsonObject{{"x", 3.5}, {"y", 1}, {"largeur", 1}, {"longueur", 1}}}}}))
            << "« travees[0].tremies[0] » : La trémie 1 sort du contour du plancher.";
        // A strip 0.30 m wide, too narrow for the program to lay a rib.
        QTest::newRow("contour trop étroit")
            << EnJson(parContour(
                   {{"contour",
                     QJsonArray{QJsonArray{0, 0}, QJsonArray{0.3, 0}, QJsonArray{0.3, 5}, QJsonArray{0, 5}}}}))
            << "« travees[0].contour » : Le contour du plancher est trop étroit pour une nervure";
        // With L3 = 2 equal to L1 = 2 the L shape is refused, since L3 must exceed L1.
        QTest::newRow("forme en L refusée") << EnJson(avecTravee(
            {{"formes", QJsonArray{QJsonObject{{"forme", "En L"}, {"L1", 2}, {"L2", 1}, {"L3", 2}, {"L4", 6}}}}},
            {"surface"})) << "« travees[0].formes[0] » : L3 doit être plus grand que L1";
        // The values, refused by the rules the window follows, with their range.
        const QString surface = "une surface supérieure à 0 et d'au plus 100 000 m² est attendue.";
        QTest::newRow("surface négative")
            << EnJson(avecTravee({{"surface", -5}})) << "« travees[0].surface » : -5 est refusé ; " + surface;
        QTest::newRow("surface nulle") << EnJson(avecTravee({{"surface", 0}}))
                                       << "« travees[0].surface » : 0 est refusé ; " + surface;
        QTest::newRow("surface démesurée")
            << EnJson(avecTravee({{"surface", 100001}})) << "« travees[0].surface » : 100001 est refusé ; " + surface;
        // Infinity can only be written as text, hence the textual replacement; the reader turns
        // 1e400 into an infinity, which the range rule then refuses.
        QTest::newRow("surface infinie") << remplacer("\"surface\":20", "\"surface\":1e400")
                                         << "« travees[0].surface » : la valeur n'est pas un nombre fini ; " + surface;
        QTest::newRow("remise au-delà de 100 %")
            << EnJson(avecTravee({{"remise_poutrelle", 150}}))
            << "« travees[0].remise_poutrelle » : 150 est refusé ; une remise de 0 à 100 % est attendue.";
        QTest::newRow("remise négative") << EnJson(avecTravee({{"remise_entrevous", -1}}))
                                         << "« travees[0].remise_entrevous » : -1 est refusé";
        QTest::newRow("cote négative") << EnJson(avecTravee(
            {{"formes", QJsonArray{QJsonObject{{"forme", "Rectangle"}, {"L1", -4}, {"L2", 5}}}}}, {"surface"}))
                                       << "« travees[0].formes[0].L1 » : -4 est refusé ; une longueur supérieure à 0 "
                                          "et d'au plus 1 000 m est attendue.";
        QTest::newRow("nombre négatif") << poutre({{"nombre", -2}})
                                        << "« poutres[0].nombre » : -2 est refusé ; un nombre entier de 1 à 10 000 est "
                                           "attendu.";
        // The expected number is formatted with the program's own TexteCourt, so the message
        // matches however 2.5 is written.
        QTest::newRow("nombre non entier")
            << poutre({{"nombre", 2.5}}) << "« poutres[0].nombre » : " + TexteCourt(2.5) + " est refusé";
        QTest::newRow("longueur démesurée") << poutre({{"longueur", 1001}})
                                            << "« poutres[0].longueur » : 1001 est refusé ; une longueur supérieure à "
                                               "0 et d'au plus 1 000 m est attendue.";
        QTest::newRow("remise de poutre") << poutre({{"remise", 101}}) << "« poutres[0].remise » : 101 est refusé";
        QTest::newRow("prix à la tonne négatif")
            << transport({{"mode", "tonne"}, {"prix_tonne", -3}})
            << "« transport.prix_tonne » : -3 est refusé ; un prix de 0 à 1 000 000 € la tonne est attendu.";
        // The choices: "Aucune" and "Aucun" are no product, forfait or zone.
        QTest::newRow("poutrelle Aucune")
            << EnJson(avecTravee({{"poutrelle", "Aucune"}}))
            << "« travees[0].poutrelle » : choisissez une poutrelle de la base de prix (« Aucune » n'en est pas).";
        QTest::newRow("poutrelle hors base") << EnJson(avecTravee({{"poutrelle", "P999"}}))
                                             << "« travees[0].poutrelle » : « P999 » n'est pas dans la base de prix.";
        QTest::newRow("entrevous Aucune")
            << EnJson(avecTravee({{"entrevous", "Aucune"}})) << "« travees[0].entrevous » : choisissez un entrevous";
        // A product that exists but leaves the span without its parameters: the message names the
        // span, not a field.
        QTest::newRow("entrevous sans coupe")
            << EnJson(avecTravee({{"entrevous", "SansCoupe"}}))
            << "travees[0] : Paramètres manquants, la poutrelle ou l'entrevous est manquant. ";
        QTest::newRow("poutre Aucune") << poutre({{"type", "Aucune"}})
                                       << "« poutres[0].type » : choisissez une poutre de la base de prix";
        QTest::newRow("poutre inconnue") << poutre({{"type", "PR99"}})
                                         << "« poutres[0].type » : « PR99 » n'est pas dans la base de prix.";
        QTest::newRow("forfait Aucune") << transport({{"mode", "forfait"}, {"forfait", "Aucune"}, {"zone", "Zone 3"}})
                                        << "« transport.forfait » : choisissez un forfait de la base de prix";
        QTest::newRow("zone Aucun") << transport({{"mode", "forfait"}, {"forfait", "F150"}, {"zone", "Aucun"}})
                                    << "« transport.zone » : « Aucun » n'est pas une zone de la base de prix (zones : "
                                       "Zone 1, Zone 2, Zone 3, Zone 4, Zone 5).";
        QTest::newRow("zone inconnue") << transport({{"mode", "forfait"}, {"forfait", "F150"}, {"zone", "Zone 9"}})
                                       << "« transport.zone » : « Zone 9 » n'est pas une zone";
        // Texts that cannot be stored as given.
        QTest::newRow("chantier trop long")
            << EnJson(avec(DocumentType(), "chantier", QString(256, QLatin1Char('a'))))
            << "« chantier » : le texte a 256 caractères, 255 au plus peuvent être enregistrés.";
        // 200 × "ß" is 200 characters, but the text is stored in upper case, where each becomes
        // "SS": 400 characters, over the 255 limit.
        QTest::newRow("chantier allongé par les majuscules")
            << EnJson(avec(DocumentType(), "chantier", QString(200, QChar(0xDF))))
            << "« chantier » : le texte a 400 caractères, 255 au plus peuvent être enregistrés. Le texte est "
               "enregistré en majuscules";
        QTest::newRow("nom de travée trop long") << EnJson(avecTravee({{"nom", QString(51, QLatin1Char('n'))}}))
                                                 << "« travees[0].nom » : le texte a 51 caractères, 50 au plus";
        // A NUL inside a name, refused before storing.
        QTest::newRow("caractère nul") << EnJson(avecTravee({{"nom", QStringLiteral("A") + QChar(0) + "B"}}))
                                       << "« travees[0].nom » : le texte contient un caractère nul";
        // A lone high surrogate given as a JSON escape. The reader accepts the escape, and the
        // text rule then refuses it.
        QTest::newRow("demi-caractère") << remplacer("\"nom\":\"S\xc3\xa9jour\"", "\"nom\":\"\\ud800\"")
                                        << "« travees[0].nom » : le texte contient un demi-caractère (U+D800)";
    }
    // Every refused document is sent with --enregistrer, so the checks prove that validation stops
    // the run before anything is written. Exit code 2, message on standard error, "devis" present
    // and null (a missing key reads as Undefined and would fail isNull), and at least one message
    // in the JSON. Quote headers, shape rows and outline rows all stay empty.
    void documentsRefuses()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, message);
        const Sortie s = lancer({QStringLiteral("--calcul"), QStringLiteral("-"), QStringLiteral("--enregistrer"),
                                 QStringLiteral("--json")},
                                document);
        QCOMPARE(s.code, 2);
        QVERIFY2(s.erreur.contains(message), qPrintable(s.erreur));
        QVERIFY(s.json.value(QStringLiteral("devis")).isNull());
        QVERIFY(!s.json.value(QStringLiteral("messages")).toArray().isEmpty());
        QCOMPARE(nombreDeDevis(), 0);
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM TmpForme")).toInt(), 0);
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM DContour")).toInt(), 0);
    }

    // Each row alters the price base with one SQL statement and a price, then expects the named
    // error. The quote priced is one beam line at the top of the accepted ranges: 1000 m × 10 000
    // beams = 1e7 m. At 1e303 that is 1e310, past the largest double, so the line is infinite. At
    // 1e9 it is 1e16, finite but over 10^15. The zone 3 transport price of 1e307 leaves the line
    // as it is and makes a total non-finite.
    void montantsDemesures_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<double>("prix");
        QTest::addColumn<QString>("message");
        // A price base out of all measure: a line's price is no longer a
        // finite number, or beyond what any sum of lines could hold; a
        // transport price that makes the totals infinite.
        const QString ligne
            = QStringLiteral("« poutres[0] » : un montant ou un poids calculé dépasse 10^15 ou n'est pas "
                             "un nombre");
        QTest::newRow("ligne infinie") << "UPDATE PPOUTRE SET Prix = ?" << 1e303 << ligne;
        QTest::newRow("ligne démesurée") << "UPDATE PPOUTRE SET Prix = ?" << 1e9 << ligne;
        QTest::newRow("total infini") << "UPDATE PTRANSP SET Prix_Zone3 = ?" << 1e307
                                      << "« Devis » : un total calculé n'est pas un nombre fini";
    }
    void montantsDemesures()
    {
        QFETCH(QString, sql);
        QFETCH(double, prix);
        QFETCH(QString, message);
        // The price change lasts until init rebuilds the catalogue for the next test.
        QVERIFY(essai::Executer(sql, {prix}));
        const QJsonArray poutres{QJsonObject{{"longueur", 1000}, {"nombre", 10000}, {"type", "PR30"}}};
        const Sortie s = chiffrer(avec(DocumentType(), "poutres", poutres),
                                  {QStringLiteral("--enregistrer"), QStringLiteral("--json")});
        QCOMPARE(s.code, 2);
        QVERIFY2(s.erreur.contains(message), qPrintable(s.erreur));
        QVERIFY(!s.json.value(QStringLiteral("messages")).toArray().isEmpty());
        QCOMPARE(nombreDeDevis(), 0);
    }

    // 2 << 30 bytes is 2 GiB. /dev/zero never ends, and the file is only sized, not written. Both
    // must be refused once the 16 Mio limit is passed, with exit 2 and the file named in the
    // message. The whole run must finish within lancer's 60 s.
    void documentDemesure()
    {
        // An input without end, or of gigabytes, is refused after its first
        // 16 Mio, without being read further.
        QTemporaryDir dossier;
        QFile grand(dossier.filePath(QStringLiteral("grand.json")));
        QVERIFY(grand.open(QIODevice::WriteOnly));
        QVERIFY(grand.resize(qint64(2) << 30)); // a sparse file: no room taken
        grand.close();
        for (const QString &fichier : {QStringLiteral("/dev/zero"), grand.fileName()}) {
            const Sortie s = lancer(
                {QStringLiteral("--calcul"), fichier, QStringLiteral("--enregistrer"), QStringLiteral("--json")});
            QCOMPARE(s.code, 2);
            QVERIFY2(s.erreur.contains(QStringLiteral("« %1 » dépasse la taille admise de 16 Mio.").arg(fichier)),
                     qPrintable(s.erreur));
            QVERIFY(!s.json.value(QStringLiteral("messages")).toArray().isEmpty());
        }
        QCOMPARE(nombreDeDevis(), 0);
    }

    // --help prints the usage and exits 0. An unknown quote, --calcul with no file and an unknown
    // option each give exit 2. The input "{}" is supplied so that a run reading standard input
    // could not hang instead.
    void optionsEtErreurs()
    {
        const Sortie aide = lancer({QStringLiteral("--help")});
        QCOMPARE(aide.code, 0);
        QVERIFY(aide.texte.contains(QStringLiteral("--enregistrer")));
        QCOMPARE(lancer({QStringLiteral("--devis"), QStringLiteral("99999999"), QStringLiteral("--json")}).code, 2);
        QCOMPARE(lancer({QStringLiteral("--calcul")}).code, 2);
        QCOMPARE(lancer({QStringLiteral("--calcul"), QStringLiteral("-"), QStringLiteral("--vite")}, "{}").code, 2);
        // Without arguments the program opens its window; with an unknown one it
        // stops with a message and never opens it.
        QCOMPARE(lancer({QStringLiteral("--vite")}).code, 2);
        // A catalogue error while saving: exit 3, nothing stored.
        QVERIFY(essai::Executer(QStringLiteral("DROP TABLE DPoutrel")));
        const Sortie base = chiffrer(DocumentType(), {QStringLiteral("--enregistrer"), QStringLiteral("--json")});
        QCOMPARE(base.code, 3);
        QVERIFY2(base.erreur.contains(QStringLiteral("DPoutrel"), Qt::CaseInsensitive), qPrintable(base.erreur));
        QCOMPARE(nombreDeDevis(), 0);
    }

    // Pricing without --enregistrer only reads: another program holding the
    // catalogue's write lock (a save under way) does not hold it up.
    void chiffrageSansVerrou()
    {
        // The lock checked is the embedded SQLite file's; against a server catalogue the test is
        // skipped.
        if (!test::BaseServeurEssai().isEmpty())
            QSKIP("le verrou du fichier du catalogue embarqué");
        // A large document, so that pricing takes long enough for a wait on the lock to show in
        // the timing.
        const QJsonObject doc = essai::DocumentLong(1500); // 500 spans, 500 beam and 500 lintel lines
        // Priced once without contention, as the reference output.
        const Sortie libre = chiffrer(doc);
        QCOMPARE(libre.code, 0);
        {
            // A second SQLite connection to the catalogue file. BEGIN IMMEDIATE takes the write
            // lock, and the pending insert keeps a write open while the program prices.
            QSqlDatabase autre = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("autre"));
            autre.setDatabaseName(Catalogue::fichier());
            QVERIFY(autre.open());
            QSqlQuery verrou(autre);
            QVERIFY(verrou.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY(verrou.exec(QStringLiteral("INSERT INTO Devis (\"NumeroDevis\") VALUES ('99999998')")));
            QElapsedTimer montre;
            montre.start();
            const Sortie s = chiffrer(doc);
            const qint64 ms = montre.elapsed();
            // The rollback also discards the inserted 99999998 header, which the final count of 0
            // confirms.
            verrou.exec(QStringLiteral("ROLLBACK"));
            // The query is released and the connection closed, and the block ends before
            // removeDatabase. Qt warns, and keeps the connection, when a QSqlDatabase or query
            // still refers to it at removal.
            verrou = QSqlQuery();
            autre.close();
            QCOMPARE(s.code, 0);
            // A save waits for the lock for several seconds before it gives up.
            QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
            // Pricing under the lock gives the same output as without it.
            QCOMPARE(s.json, libre.json);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("autre"));
        QCOMPARE(nombreDeDevis(), 0);
    }

    // A stored quote copied under a new number, then priced again with a
    // changed price base: listed, stored only when asked.
    void dupliquerEtActualiser()
    {
        // The standard quote plus one line of 2 × 5 m PR30 beams. Stored, it totals 810 = span 375
        // + transport 150 + beams 285.
        QJsonObject doc = DocumentType();
        doc.insert(QStringLiteral("poutres"),
                   QJsonArray{QJsonObject{{QStringLiteral("longueur"), 5},
                                          {QStringLiteral("nombre"), 2},
                                          {QStringLiteral("type"), QStringLiteral("PR30")}}});
        const Sortie stocke = chiffrer(doc, {QStringLiteral("--enregistrer"), QStringLiteral("--json")});
        QCOMPARE(stocke.code, 0);
        const QString numero = valeur(stocke.json, QStringLiteral("devis/NumeroDevis")).toString();

        // --dupliquer stores a copy under a fresh number. There are then two headers, with the
        // same parts, line counts and totals, and the copy's lines carry the copy's number.
        const Sortie copie = lancer({QStringLiteral("--dupliquer"), numero, QStringLiteral("--json")});
        QCOMPARE(copie.code, 0);
        const QString numeroCopie = valeur(copie.json, QStringLiteral("devis/NumeroDevis")).toString();
        QVERIFY(!numeroCopie.isEmpty() && numeroCopie != numero);
        QCOMPARE(nombreDeDevis(), 2);
        const Sortie relue = lancer({QStringLiteral("--devis"), numeroCopie, QStringLiteral("--json")});
        for (const char *partie : {"travees", "poutres", "formes", "recapitulatif"})
            QCOMPARE(relue.json.value(QLatin1String(partie)).toArray().size(),
                     stocke.json.value(QLatin1String(partie)).toArray().size());
        QCOMPARE(valeur(relue.json, QStringLiteral("travees/0/NumeroDevis")).toString(), numeroCopie);
        for (const char *champ : {"devis/TotalTTC", "devis/TonnageReel", "travees/0/PrixHT", "poutres/0/PrixHTPoutre"})
            QCOMPARE(valeur(relue.json, QLatin1String(champ)), valeur(stocke.json, QLatin1String(champ)));

        // Same price base: nothing changes.
        Sortie a = lancer({QStringLiteral("--actualiser"), numero, QStringLiteral("--json")});
        QCOMPARE(a.code, 0);
        QVERIFY(a.json.value(QStringLiteral("ecarts")).toArray().isEmpty());

        // Today's joist price: the span is listed, the beam is not; nothing stored.
        QVERIFY(essai::Executer(QStringLiteral("UPDATE PPOUTREL SET Prix = 6 WHERE Type = 'P100'")));
        a = lancer({QStringLiteral("--actualiser"), numero, QStringLiteral("--json")});
        QCOMPARE(a.code, 0);
        const QJsonArray ecarts = a.json.value(QStringLiteral("ecarts")).toArray();
        QCOMPARE(ecarts.size(), 1);
        const QJsonObject e = ecarts[0].toObject();
        QCOMPARE(e.value(QStringLiteral("table")).toString(), QStringLiteral("travees"));
        QCOMPARE(e.value(QStringLiteral("NumeroLigne")).toInt(), 1);
        QCOMPARE(e.value(QStringLiteral("produit")).toString(), QStringLiteral("P100 / B50"));
        QCOMPARE(e.value(QStringLiteral("ancien_pu")).toDouble(), 18.75);
        // New unit price (5.4 + 6.0) × 100 / 56 = 20.3571, shown 20,36. Over 20 m² the span total
        // becomes 407.14.
        QCOMPARE(e.value(QStringLiteral("nouveau_pu")).toDouble(), (5.4 + 6.0) * 100 / 56);
        QCOMPARE(e.value(QStringLiteral("ancien_total")).toDouble(), 375.0);
        // Expected new total: 150 + 407.142857 + 285 = 842.142857, rounded to 842.14.
        const double totalHT = Arrondir(150 + (5.4 + 6.0) * 100 / 56 * 20 + 285, 2);
        QCOMPARE(valeur(a.json, QStringLiteral("total_apres/TotalHT")).toDouble(), totalHT);
        QCOMPARE(valeur(a.json, QStringLiteral("total_avant/TotalHT")).toDouble(), 810.0);
        QCOMPARE(Lire(QStringLiteral("SELECT \"TotalHT\" FROM Devis WHERE \"NumeroDevis\" = ?"), {numero}).toDouble(),
                 810.0);
        // The plain-text report writes amounts with a decimal comma and an arrow from old to new.
        const Sortie texte = lancer({QStringLiteral("--actualiser"), numero});
        QVERIFY2(texte.texte.contains(
                     QStringLiteral("Travée 1 (P100 / B50) : prix unitaire 18,75 → 20,36, total 375,00 → 407,14")),
                 qPrintable(texte.texte));

        // Stored at today's prices: read back as such, nothing left to list.
        QCOMPARE(lancer({QStringLiteral("--actualiser"), numero, QStringLiteral("--enregistrer")}).code, 0);
        QCOMPARE(Lire(QStringLiteral("SELECT \"TotalHT\" FROM Devis WHERE \"NumeroDevis\" = ?"), {numero}).toDouble(),
                 totalHT);
        QCOMPARE(
            Lire(QStringLiteral("SELECT \"PuPoutrelle\" FROM DPoutrel WHERE \"NumeroDevis\" = ?"), {numero}).toDouble(),
            6.0);
        a = lancer({QStringLiteral("--actualiser"), numero, QStringLiteral("--json")});
        QVERIFY(a.json.value(QStringLiteral("ecarts")).toArray().isEmpty());
        // The copy kept its prices.
        QCOMPARE(
            Lire(QStringLiteral("SELECT \"TotalHT\" FROM Devis WHERE \"NumeroDevis\" = ?"), {numeroCopie}).toDouble(),
            810.0);

        // Both options refuse a quote number that does not exist, with exit 2, and create nothing:
        // the count stays 2.
        for (const char *option : {"--dupliquer", "--actualiser"}) {
            const Sortie inconnu = lancer({QLatin1String(option), QStringLiteral("99999999")});
            QCOMPARE(inconnu.code, 2);
            QVERIFY2(inconnu.erreur.contains(QStringLiteral("Le devis « 99999999 » n'existe pas.")),
                     qPrintable(inconnu.erreur));
        }
        QCOMPARE(nombreDeDevis(), 2);
    }

    // A span given by its outline is priced on the plan's surface to price
    // (the outline grown by the 0.05 m bearings, less the openings: 4.10 ×
    // 5.30 = 21.73 m², less 1.20 × 2.40 = 18.85 m²). Stored, the outlines go
    // with the quote: read back, copied, and laid again by --plan-devis.
    void traveesParLeurContour()
    {
        QJsonObject doc = DocumentType();
        QJsonArray travees = doc.value(QStringLiteral("travees")).toArray();
        QJsonObject garage = traveeType();
        garage.remove(QStringLiteral("surface"));
        garage.insert(QStringLiteral("nom"), QStringLiteral("Garage"));
        garage.insert(QStringLiteral("contour"), rectangle());
        garage.insert(QStringLiteral("appui"), 1);
        QJsonObject escalier = garage;
        escalier.insert(QStringLiteral("nom"), QStringLiteral("Escalier"));
        escalier.insert(QStringLiteral("tremies"),
                        QJsonArray{QJsonObject{{QStringLiteral("x"), 1.0},
                                               {QStringLiteral("y"), 1.5},
                                               {QStringLiteral("largeur"), 1.2},
                                               {QStringLiteral("longueur"), 2.4}}});
        escalier.insert(QStringLiteral("etaye"), false);
        travees << garage << escalier;
        doc.insert(QStringLiteral("travees"), travees);

        const Sortie calcul = chiffrer(doc);
        QCOMPARE(calcul.code, 0);
        // 4.10 × 5.30 = 21.73 for the garage. For the staircase, 21.73 − 1.20 × 2.40 = 21.73 −
        // 2.88 = 18.85.
        QCOMPARE(valeur(calcul.json, QStringLiteral("travees/1/Surface")).toDouble(), 21.73);
        QCOMPARE(valeur(calcul.json, QStringLiteral("travees/2/Surface")).toDouble(), 18.85);
        // 18.75 × 21.73 = 407.4375. The price may differ by up to 0.006, which allows for rounding
        // to cents.
        QVERIFY(qAbs(valeur(calcul.json, QStringLiteral("travees/1/PrixHT")).toDouble() - 18.75 * 21.73) < 0.006);
        // Pricing without saving writes no outline row.
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM DContour")).toInt(), 0);

        const Sortie stocke = chiffrer(doc, {QStringLiteral("--enregistrer"), QStringLiteral("--json")});
        QCOMPARE(stocke.code, 0);
        const QString numero = valeur(stocke.json, QStringLiteral("devis/NumeroDevis")).toString();
        Devis d;
        bool trouve = false;
        QString err;
        QVERIFY2(ChargerDevis(numero, d, trouve, &err) && trouve, qPrintable(err));
        QCOMPARE(d.contours.size(), 2);
        QCOMPARE(d.contours[0].NumeroLigne, 2);
        QCOMPARE(d.contours[1].NumeroLigne, 3);
        DocumentContour c;
        // The stored text gives back the outline as entered (not enlarged), the opening as x, y,
        // width, length, the bearing side, and both flags false.
        QVERIFY2(LireTexteContour(d.contours[1].Contour, c, err), qPrintable(err));
        QCOMPARE(c.contour, (QList<QPointF>{QPointF(0, 0), QPointF(4, 0), QPointF(4, 5.2), QPointF(0, 5.2)}));
        QCOMPARE(c.tremies, QList<QRectF>{QRectF(1.0, 1.5, 1.2, 2.4)});
        QCOMPARE(c.appui, 1);
        QVERIFY(!c.etaye && !c.acoustique);

        // The plans of the stored quote, laid again with each span's products.
        const Sortie plans = lancer({QStringLiteral("--plan-devis"), numero, QStringLiteral("--json")});
        QCOMPARE(plans.code, 0);
        QCOMPARE(plans.json.value(QStringLiteral("plans")).toArray().size(), 2);
        QCOMPARE(valeur(plans.json, QStringLiteral("plans/0/NumeroLigne")).toInt(), 2);
        QCOMPARE(valeur(plans.json, QStringLiteral("plans/0/NomTravee")).toString(), QStringLiteral("Garage"));
        QCOMPARE(valeur(plans.json, QStringLiteral("plans/0/plan/surface_a_chiffrer")).toDouble(), 21.73);
        QCOMPARE(valeur(plans.json, QStringLiteral("plans/0/plan/lignes")).toInt(), 6);
        QCOMPARE(valeur(plans.json, QStringLiteral("plans/0/quantitatif/etais/nombre")).toInt(), 3);
        QCOMPARE(valeur(plans.json, QStringLiteral("plans/1/quantitatif/etais/nombre")).toInt(), 0);
        QVERIFY(!valeur(plans.json, QStringLiteral("plans/1/chevetres")).toArray().isEmpty());

        // Pages one plan after the other; one DXF file per span.
        QTemporaryDir dossier;
        const QString pdf = dossier.filePath(QStringLiteral("plans.pdf"));
#ifdef Q_OS_WIN
        // The Windows programs have no DXF library yet: the export is refused, saying so.
        const Sortie sansDxf = lancer({QStringLiteral("--plan-devis"), numero, QStringLiteral("--dxf"),
                                       dossier.filePath(QStringLiteral("plans.dxf"))});
        QCOMPARE(sansDxf.code, 2);
        QVERIFY2(sansDxf.erreur.contains(QStringLiteral("l'export DXF")), qPrintable(sansDxf.erreur));
        const Sortie fichiers = lancer({QStringLiteral("--plan-devis"), numero, QStringLiteral("--pdf"), pdf});
        QCOMPARE(fichiers.code, 0);
#else
        // Given plans.dxf, the program writes one file per span, suffixed with the span line (-T2,
        // -T3), and never the file named itself.
        const Sortie fichiers = lancer({QStringLiteral("--plan-devis"), numero, QStringLiteral("--pdf"), pdf,
                                        QStringLiteral("--dxf"), dossier.filePath(QStringLiteral("plans.dxf"))});
        QCOMPARE(fichiers.code, 0);
        QVERIFY(!QFile::exists(dossier.filePath(QStringLiteral("plans.dxf"))));
        for (const char *f : {"plans-T2.dxf", "plans-T3.dxf"}) {
            QFile dxf(dossier.filePath(QLatin1String(f)));
            QVERIFY2(dxf.open(QIODevice::ReadOnly), f);
            QVERIFY(dxf.readAll().contains("POUTRELLES"));
        }
#endif
        // The PDF text is only checked when pdftotext is installed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            qWarning("pdftotext absent : les pages du PDF ne sont pas relues");
        else {
            // Each span's plan and its bill of quantities, the span named on its pages.
            QCOMPARE(occurrencesPdf(pdf, QStringLiteral("étaiement – quantitatif")), 2);
            QVERIFY(occurrencesPdf(pdf, QStringLiteral("Travée 2 « Garage »")) >= 2);
            QVERIFY(occurrencesPdf(pdf, QStringLiteral("Travée 3 « Escalier »")) >= 2);
        }

        // The copy keeps the outlines under its own number.
        const Sortie copie = lancer({QStringLiteral("--dupliquer"), numero, QStringLiteral("--json")});
        QCOMPARE(copie.code, 0);
        const QString numeroCopie = valeur(copie.json, QStringLiteral("devis/NumeroDevis")).toString();
        const QString contourDe
            = QStringLiteral("SELECT \"Contour\" FROM DContour WHERE \"NumeroDevis\" = ? AND \"NumeroLigne\" = 3");
        QCOMPARE(Lire(contourDe, {numeroCopie}).toString(), d.contours[1].Contour);
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(*) FROM DContour WHERE \"NumeroDevis\" = ?"), {numeroCopie}).toInt(),
                 2);
        // Priced again, stored again: the outlines stay.
        QVERIFY(essai::Executer(QStringLiteral("UPDATE PPOUTREL SET Prix = 6 WHERE Type = 'P100'")));
        QCOMPARE(lancer({QStringLiteral("--actualiser"), numero, QStringLiteral("--enregistrer")}).code, 0);
        QCOMPARE(Lire(contourDe, {numero}).toString(), d.contours[1].Contour);

        // A quote without an outline, a quote that does not exist.
        const Sortie sans = chiffrer(DocumentType(), {QStringLiteral("--enregistrer"), QStringLiteral("--json")});
        const QString numeroSans = valeur(sans.json, QStringLiteral("devis/NumeroDevis")).toString();
        Sortie r = lancer({QStringLiteral("--plan-devis"), numeroSans});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.erreur.contains(QStringLiteral("Le devis %1 n'a aucune travée avec un contour").arg(numeroSans)),
                 qPrintable(r.erreur));
        // For a number that does not exist, any "plans" in the JSON must be absent or empty.
        r = lancer({QStringLiteral("--plan-devis"), QStringLiteral("99999999"), QStringLiteral("--json")});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.erreur.contains(QStringLiteral("Le devis « 99999999 » n'existe pas.")), qPrintable(r.erreur));
        QVERIFY(r.json.value(QStringLiteral("plans")).toArray().isEmpty());
    }

    // Six programs save the same 60-line document at the same time. Each must get its own number,
    // giving six headers and beam lines under six distinct numbers, so no save overwrote or merged
    // with another. The processes are children of the test object, so an early return from a
    // failed check still leaves them owned.
    void numerosDistinctsEntreProgrammes()
    {
        const QByteArray doc = EnJson(essai::DocumentLong(60));
        QList<QProcess *> programmes;
        for (int i = 0; i < 6; ++i) {
            auto *p = new QProcess(this);
            p->start(programme(),
                     {QStringLiteral("--calcul"), QStringLiteral("-"), QStringLiteral("--enregistrer"),
                      QStringLiteral("--json")});
            p->write(doc);
            p->closeWriteChannel();
            programmes << p;
        }
        QSet<QString> numeros;
        for (QProcess *p : programmes) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
            const QJsonObject o = QJsonDocument::fromJson(p->readAllStandardOutput()).object();
            numeros.insert(valeur(o, QStringLiteral("devis/NumeroDevis")).toString());
            delete p;
        }
        QCOMPARE(numeros.size(), 6);
        QCOMPARE(nombreDeDevis(), 6);
        QCOMPARE(Lire(QStringLiteral("SELECT COUNT(DISTINCT \"NumeroDevis\") FROM DPoutrel")).toInt(), 6);
    }

    void arretBrutalPendantUnEnregistrement()
    {
        // One whole quote stored first: 30 lines, 10 of each kind.
        QVERIFY(chiffrer(essai::DocumentLong(30), {QStringLiteral("--enregistrer")}).code == 0);
        // A long quote, killed while it is being stored (long enough to be
        // stored in well over the quarter of a second the test waits).
        QProcess p;
        // A 30 000-line save, killed 250 ms after its input is closed. CrashExit confirms it was
        // killed rather than having finished.
        p.start(programme(), {QStringLiteral("--calcul"), QStringLiteral("-"), QStringLiteral("--enregistrer")});
        p.write(EnJson(essai::DocumentLong(30000)));
        p.closeWriteChannel();
        QTest::qWait(250);
        p.kill();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit); // killed before the end of its save
        // Every stored quote is whole, and its header agrees with its lines.
        EnregistreurMessages rec;
        QList<EnteteDevis> liste;
        QString err;
        // Exactly one quote is listed, so the killed save left no header behind.
        QVERIFY(ListeDevis(liste, &err));
        QCOMPARE(liste.size(), 1);
        // The surviving quote still has all 30 lines. Totals recomputed from those lines match the
        // stored header; TonnageReel is compared with a tolerance.
        for (const EnteteDevis &h : liste) {
            EtudeDevis e;
            QVERIFY(e.ouvrir());
            QVERIFY(e.allerAuDevis(h.NumeroDevis));
            const EnteteDevis stocke = e.entete();
            const int lignes
                = int(e.travees().size() + e.lignes(Lineaire::Poutre).size() + e.lignes(Lineaire::Prelinteau).size());
            QCOMPARE(lignes, 30);
            QVERIFY(e.CalculerTotaux());
            QCOMPARE(e.entete().TotalHT, stocke.TotalHT);
            QCOMPARE(e.entete().MontantTPF, stocke.MontantTPF);
            QCOMPARE(e.entete().TotalTTC, stocke.TotalTTC);
            QVERIFY(proche(e.entete().TonnageReel, stocke.TonnageReel));
        }
        QVERIFY(rec.textes().isEmpty());
    }
};

// Runs the tests under a QCoreApplication with no GUI; the program under test is always a separate
// process.
QTEST_GUILESS_MAIN(TestLigneCommandeDevis)
#include "tst_lignecommandedevis.moc"
