// Chiffrage --plan run as a separate program over the test's own catalogue:
// the demonstration floor in JSON and as text, its DXF read back with the DXF
// library and its pages read back from the PDF, and the documents refused.

#include "Catalogue.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <map>

using namespace tavo;

namespace {

// Fields of one run of the program: code stays -1 when the program has not finished within the
// wait, is -2 when it did not exit normally, and otherwise holds its exit code; json is standard
// output parsed as a JSON object, texte is that same output as text, and erreur is standard error.
struct Sortie {
    int code = -1;
    QJsonObject json;
    QString erreur;
    QString texte;
};

// Runs Chiffrage from the test's programs folder. When entree is given, it is written to standard
// input and the channel is closed, so a document read from "-" ends where the bytes end. Waits at
// most 60 s. On a timeout it returns the Sortie untouched, with code -1 and every field empty.
Sortie lancer(const QStringList &arguments, const QByteArray &entree = {})
{
    QProcess p;
    p.start(test::DossierProgrammes() + QStringLiteral("/Chiffrage"), arguments);
    // A default-constructed QByteArray is null, so calls without a document write nothing to
    // standard input.
    if (!entree.isNull()) {
        p.write(entree);
        p.closeWriteChannel();
    }
    Sortie s;
    if (!p.waitForFinished(60000))
        return s;
    // A crash maps to -2 so it cannot be taken for any of the exit codes the tests compare: 0, 2
    // and 3.
    s.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    const QByteArray sortie = p.readAllStandardOutput();
    s.texte = QString::fromUtf8(sortie);
    // Output that is not JSON, such as the text summary, gives an empty object here, so text runs
    // are checked through texte.
    s.json = QJsonDocument::fromJson(sortie).object();
    s.erreur = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// The demonstration floor: 4.00 × 5.20 bearing on its first side.
const QByteArray Plancher = R"({"poutrelle": "114", "jumelee": false, "famille": "beton", "entrevous": "Béton 16x50",
 "contour": [[0, 0], [4.0, 0], [4.0, 5.2], [0, 5.2]], "appui": 1, "acoustique": false, "etaye": true})";

// The same 4.00 × 5.20 outline with one opening 1.2 along x and 2.4 along y at (1.0, 1.5). The
// tests below expect 8 joists, 9 rows of blocks, 4 prop rows and 2 trimmers of 1.68 m from it.
const QByteArray AvecTremie = R"({"poutrelle": "114", "entrevous": "Béton 16x50",
 "contour": [[0, 0], [4.0, 0], [4.0, 5.2], [0, 5.2]], "appui": 1,
 "tremies": [{"x": 1.0, "y": 1.5, "largeur": 1.2, "longueur": 2.4}]})";

// Sorted keys, so the comparisons below check the set of fields whatever their order.
QStringList cles(const QJsonObject &o)
{
    QStringList l = o.keys();
    l.sort();
    return l;
}

QStringList trie(QStringList l)
{
    l.sort();
    return l;
}

// What the DXF library reads back: lines per layer, texts.
struct LecteurDxf : DL_CreationAdapter {
    // Keyed by the layer of the line being read, taken from the attributes the DXF library holds
    // for the current entity when addLine is called.
    std::map<std::string, std::vector<DL_LineData>> lignes;
    std::vector<std::string> textes;
    std::vector<std::string> calques;
    void addLayer(const DL_LayerData &d) override { calques.push_back(d.name); }
    void addLine(const DL_LineData &d) override { lignes[attributes.getLayer()].push_back(d); }
    void addText(const DL_TextData &d) override { textes.push_back(d.text); }
};

// page counts from 1 in the order the pages appear; boite is in the PDF coordinates pdftotext
// reports.
struct Mot {
    int page;
    QRectF boite;
    QString texte;
};

// Every word of a PDF with its box, as pdftotext -bbox gives them.
QList<Mot> motsPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // A tool that does not finish gives an empty list, which pagesPdf rejects with its isEmpty
    // check.
    if (!p.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<Mot> mots;
    int page = 0;
    // Either a page tag, counted to number the pages, or one word with xMin, yMin, xMax, yMax and
    // its text in groups 1 to 5. The expression is static, so it is compiled once.
    static const QRegularExpression re(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Counting before the words means the first page's words get page 1, not 0.
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        const QRectF b(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        QString t = m.captured(5);
        // Only the apostrophe and ampersand entities are turned back, so words such as d'étais
        // compare as typed. Other escapes stay as they are.
        t.replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        mots.append({page, b, t});
    }
    return mots;
}

// Plain text in the order the content is drawn. The wait's result is not checked: whatever output
// there is gets returned, and a failed run shows up as a failed contains below.
QString textePdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestLigneCommandePlan : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        test::ViderConfiguration();
        QVERIFY(Catalogue::ConnecterCatalogue()); // the demonstration catalogue the program reads
    }

    void plancherDeDemonstration()
    {
        // "-" makes the program read the document from standard input, here Plancher.
        const Sortie s = lancer({QStringLiteral("--plan"), QStringLiteral("-"), QStringLiteral("--json")}, Plancher);
        QCOMPARE(s.code, 0);
        QCOMPARE(cles(s.json),
                 trie({"plan", "poutrelles", "entrevous", "etais", "chevetres", "quantitatif", "messages"}));
        QCOMPARE(s.json.value("messages").toArray(), QJsonArray());
        const QJsonObject plan = s.json.value("plan").toObject();
        QCOMPARE(cles(plan),
                 trie({"surface_posee", "surface_a_chiffrer", "entraxe", "largeur_nervure", "lignes", "rive"}));
        // 0.56 = lb 0.46 + b 0.10. For W = 4.00: K = floor(3.54 / 0.56) = 6 and g = 4.00 − 0.46 −
        // 3.36 = 0.18, so the edge strip is 0.09. The surface laid is 4.00 × 5.20 = 20.8, and
        // 21.73 = 4.10 × 5.30, the same form as the dialog test's 4.7 × 5.3.
        QCOMPARE(plan.value("entraxe").toDouble(), 0.56);
        QCOMPARE(plan.value("lignes").toInt(), 6);
        QCOMPARE(plan.value("rive").toDouble(), 0.09);
        QCOMPARE(plan.value("surface_posee").toDouble(), 20.8);
        QCOMPARE(plan.value("surface_a_chiffrer").toDouble(), 21.73);
        const QJsonArray poutrelles = s.json.value("poutrelles").toArray();
        QCOMPARE(poutrelles.size(), 6);
        const QJsonObject p1 = poutrelles[0].toObject();
        QCOMPARE(cles(p1), trie({"repere", "x1", "y1", "x2", "y2", "portee", "longueur", "nombre", "files_etais"}));
        QCOMPARE(p1.value("repere").toString(), QStringLiteral("P1"));
        // x1 = 0.09 + 0.46 + 0.05 = 0.60 for rib 0. The span is 5.2, so the order length is 5.2 +
        // 2 × 0.05 = 5.30. A span under 5.5 m, not acoustic, gives one prop row.
        QCOMPARE(p1.value("x1").toDouble(), 0.6);
        QCOMPARE(p1.value("y2").toDouble(), 5.2);
        QCOMPARE(p1.value("portee").toDouble(), 5.2);
        QCOMPARE(p1.value("longueur").toDouble(), 5.3);
        QCOMPARE(p1.value("files_etais").toInt(), 1);
        const QJsonArray etais = s.json.value("etais").toArray();
        QCOMPARE(etais.size(), 1);
        // The single row sits at mid-span, 5.2 / 2. It runs from rib 0's outer edge 0.55 to rib
        // 5's, 0.60 + 5 × 0.56 + 0.05 = 3.45, so 2.9 long. With props at most 1.50 apart and one
        // at each end, that makes 3 props.
        QCOMPARE(etais[0].toObject().value("y1").toDouble(), 2.6);
        QCOMPARE(etais[0].toObject().value("longueur").toDouble(), 2.9);
        QCOMPARE(etais[0].toObject().value("nombre").toInt(), 3);
        // K ribs leave K + 1 bays, here 7. Each bay holds 5.2 / 0.20 = 26 whole blocks, and 7 × 26
        // = 182 with none cut.
        QCOMPARE(s.json.value("entrevous").toArray().size(), 7);
        QCOMPARE(cles(s.json.value("entrevous").toArray()[0].toObject()),
                 trie({"x1", "y1", "x2", "y2", "longueur", "entiers", "coupes"}));
        const QJsonObject q = s.json.value("quantitatif").toObject();
        QCOMPARE(q.value("poutrelles").toArray(),
                 QJsonArray({QJsonObject{{"type", "114"}, {"longueur", 5.3}, {"nombre", 6}}}));
        QCOMPARE(q.value("entrevous").toObject(),
                 (QJsonObject{{"designation", "Béton 16x50"}, {"entiers", 182}, {"coupes", 0}}));
        QCOMPARE(q.value("etais").toObject(), (QJsonObject{{"nombre", 3}}));
        QCOMPARE(q.value("chevetres").toArray(), QJsonArray());
        // Numbers written shortest: 5.3, not 5.2999999999999998.
        QVERIFY(s.texte.contains(QStringLiteral("\"longueur\": 5.3")));

        // As text: a short summary, French numbers.
        QTemporaryDir d;
        const QString f = d.filePath("plan.json");
        QFile fichier(f);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(AvecTremie);
        fichier.close();
        // Without --json the program prints the text summary, and this time the document comes
        // from a file path instead of standard input.
        const Sortie t = lancer({QStringLiteral("--plan"), f});
        QCOMPARE(t.code, 0);
        QVERIFY2(t.texte.contains(QStringLiteral("Poutrelles 114 : 4 de 5,30 m")), qPrintable(t.texte));
        QVERIFY(t.texte.contains(QStringLiteral("Chevêtres : 2 de 1,68 m")));
        QVERIFY(t.texte.contains(QStringLiteral("à faire valider par le bureau d'études du fabricant")));
    }

    // The drawing read back with the DXF library: one line per joist, per
    // row of blocks, per prop row; the outline's sides and the opening.
    void dessinDxf()
    {
        QTemporaryDir d;
        const QString dxf = d.filePath("plan.dxf");
        const Sortie s = lancer(
            {QStringLiteral("--plan"), QStringLiteral("-"), QStringLiteral("--dxf"), dxf, QStringLiteral("--json")},
            AvecTremie);
        QCOMPARE(s.code, 0);
        LecteurDxf l;
        DL_Dxf lecteur;
        QVERIFY(lecteur.in(dxf.toStdString(), &l));
        for (const char *c : {"CONTOUR", "POUTRELLES", "ENTREVOUS", "ETAIS", "TEXTES"})
            QVERIFY2(std::find(l.calques.begin(), l.calques.end(), c) != l.calques.end(), c);
        QCOMPARE(l.lignes["POUTRELLES"].size(), size_t(s.json.value("poutrelles").toArray().size()));
        // The ribs at 1.16 and 1.72 fall inside the opening's x from 1.0 to 2.2. Each is split
        // into a piece below 1.5 and a piece above 3.9. That leaves 4 whole joists plus 4 pieces.
        QCOMPARE(l.lignes["POUTRELLES"].size(), size_t(8));
        // Bays 2 and 3, whose centre lines fall inside the opening, are each split in two: 7 + 2 =
        // 9 rows. Each split bay holds 7 + 6 whole blocks and 2 cut ones, which matches 156 whole
        // and 4 cut in the bill.
        QCOMPARE(l.lignes["ENTREVOUS"].size(), size_t(9));
        QCOMPARE(l.lignes["ETAIS"].size(), size_t(4));
        QCOMPARE(l.lignes["CONTOUR"].size(), size_t(4 + 6)); // four sides, the opening crossed
        QCOMPARE(l.lignes["CHEVETRES"].size(), size_t(2));
        // Metres, as the JSON gives them: P3 is the rib at 1.16 above the opening.
        const QJsonObject p3 = s.json.value("poutrelles").toArray()[2].toObject();
        const DL_LineData &l3 = l.lignes["POUTRELLES"][2];
        QCOMPARE(l3.x1, p3.value("x1").toDouble());
        // 3.9 = 1.5 + 2.4, the far side of the opening; the piece then runs to the outline at 5.2.
        QCOMPARE(l3.y1, 3.9);
        QCOMPARE(l3.y2, 5.2);
        // 0.75 is the middle of the 1.5 m pieces below the opening.
        QCOMPARE(l.lignes["ETAIS"][0].y1, 0.75);
        // Marks and side lengths.
        QVERIFY(std::find(l.textes.begin(), l.textes.end(), "P8 5.30") != l.textes.end());
        QVERIFY(std::find(l.textes.begin(), l.textes.end(), "5.20") != l.textes.end());
    }

    // The pages read back: the plan at 1:50 on A4 with its marks, rows, sides
    // and warning, no two words over each other; the bill on the next page.
    void pagesPdf()
    {
        QTemporaryDir d;
        const QString pdf = d.filePath("plan.pdf");
        const Sortie s
            = lancer({QStringLiteral("--plan"), QStringLiteral("-"), QStringLiteral("--pdf"), pdf}, AvecTremie);
        QCOMPARE(s.code, 0);
        const QString texte = textePdf(pdf);
        for (const QString &t :
             {QStringLiteral("Echelle 1:50 – A4 paysage"), QStringLiteral("Files d'étais"),
              QStringLiteral("Plan de pose indicatif, à faire valider par le bureau d'études du "
                             "fabricant"),
              QStringLiteral("4 poutrelle(s) 114 de 5,30 m"), QStringLiteral("2 chevêtre(s) de 1,68 m"),
              QStringLiteral("8 étai(s) en 4 file(s)"), QStringLiteral("Béton 16x50 : 156 entier(s), 4 coupé(s)")})
            QVERIFY2(texte.contains(t), qPrintable(t));
        const QList<Mot> mots = motsPdf(pdf);
        QVERIFY(!mots.isEmpty());
        QStringList page1;
        for (const Mot &m : mots)
            if (m.page == 1)
                page1 << m.texte;
        // Every mark from P1 to P8 must appear on the first page, the plan's page.
        for (int i = 1; i <= 8; ++i)
            QVERIFY2(page1.contains(QStringLiteral("P%1").arg(i)), qPrintable(page1.join(' ')));
        for (const QString &t :
             {QStringLiteral("F1"), QStringLiteral("F4"), QStringLiteral("4,00"), QStringLiteral("5,20")})
            QVERIFY2(page1.contains(t), qPrintable(t));
        // Each pair of words on the same page is tested. Both boxes shrink by 0.3 on each side, so
        // words that merely touch do not count as overlapping.
        for (int i = 0; i < mots.size(); ++i)
            for (int j = i + 1; j < mots.size(); ++j)
                if (mots[i].page == mots[j].page) {
                    const QRectF a = mots[i].boite.adjusted(0.3, 0.3, -0.3, -0.3);
                    QVERIFY2(!a.intersects(mots[j].boite.adjusted(0.3, 0.3, -0.3, -0.3)),
                             qPrintable(mots[i].texte + QStringLiteral(" / ") + mots[j].texte));
                }
    }

    // A large floor goes to a smaller scale, still stated.
    void grandPlancher()
    {
        QTemporaryDir d;
        const QString pdf = d.filePath("grand.pdf");
        // An L of 20 × 15 overall, too large for 1:50 on A4.
        const QByteArray doc = R"({"poutrelle": "114", "entrevous": "Béton 16x50",
          "contour": [[0, 0], [20, 0], [20, 10], [10, 10], [10, 15], [0, 15]], "appui": 1})";
        const Sortie s = lancer({QStringLiteral("--plan"), QStringLiteral("-"), QStringLiteral("--pdf"), pdf}, doc);
        QCOMPARE(s.code, 0);
        QVERIFY2(textePdf(pdf).contains(QStringLiteral("Echelle 1:100 – A3 paysage")), qPrintable(textePdf(pdf)));
    }

    // Each row pairs a refused document with a part of the message expected both on standard error
    // and as the last JSON message.
    void refus_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("message");
        const QByteArray debut = R"({"poutrelle": "114", "entrevous": "Béton 16x50", )";
        QTest::newRow("poutrelle inconnue") << QByteArray(
            R"({"poutrelle": "999", "entrevous": "Béton 16x50", "contour": [[0,0],[4,0],[4,5],[0,5]], "appui": 1})")
                                            << "La poutrelle « 999 » n'est pas dans la base de prix.";
        QTest::newRow("entrevous d'une autre famille")
            << QByteArray(debut + R"("famille": "polystyrene", "contour": [[0,0],[4,0],[4,5],[0,5]], "appui": 1})")
            << "L'entrevous « Béton 16x50 » n'est pas dans la famille « polystyrene »";
        // Side 2, from (4,0) to (0,5), crosses side 4, from (4,5) to (0,0).
        QTest::newRow("contour croisé") << QByteArray(debut + R"("contour": [[0,0],[4,0],[0,5],[4,5]], "appui": 1})")
                                        << "côtés 2 et 4";
        // 1e999 overflows a double to infinity. The point is reported as 3, counting from 1.
        QTest::newRow("coordonnée infinie")
            << QByteArray(debut + R"("contour": [[0,0],[4,0],[4,1e999],[0,5]], "appui": 1})") << "point 3";
        QTest::newRow("appui inexistant")
            << QByteArray(debut + R"("contour": [[0,0],[4,0],[4,5],[0,5]], "appui": 7})") << "côté d'appui 7";
        // Both openings cover the square from 1.5 to 2 in x and y.
        QTest::newRow("trémies chevauchées") << QByteArray(
            debut
            + R"("contour": [[0,0],[4,0],[4,5],[0,5]], "appui": 1, "tremies": [)"
              R"({"x": 1, "y": 1, "largeur": 1, "longueur": 1}, {"x": 1.5, "y": 1.5, "largeur": 1, "longueur": 1}]})")
                                             << "trémies 1 et 2";
        // The whole document sits on one line, hence "ligne 1" for the repeated key.
        QTest::newRow("champ en double") << QByteArray(
            debut + R"("contour": [[0,0],[4,0],[4,5],[0,5]], "appui": 1, "appui": 2})")
                                         << "ligne 1";
        QTest::newRow("champ inconnu") << QByteArray(
            debut + R"("contour": [[0,0],[4,0],[4,5],[0,5]], "appui": 1, "etayer": true})")
                                       << "« etayer » : ce champ est inconnu.";
        // The field path counts from 0 (contour[2]), while the refusal messages count points from
        // 1.
        QTest::newRow("point mal formé") << QByteArray(debut + R"("contour": [[0,0],[4,0],[4],[0,5]], "appui": 1})")
                                         << "« contour[2] » : un point [x, y] est attendu.";
        // Width 1 along u gives K = floor((1 − 0.46) / 0.56) = 0 ribs.
        QTest::newRow("trop étroit") << QByteArray(debut + R"("contour": [[0,0],[1,0],[1,5],[0,5]], "appui": 1})")
                                     << "trop étroit";
    }
    void refus()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, message);
        QTemporaryDir d;
        const QString pdf = d.filePath("plan.pdf"), dxf = d.filePath("plan.dxf");
        const Sortie s = lancer({QStringLiteral("--plan"), QStringLiteral("-"), QStringLiteral("--json"),
                                 QStringLiteral("--pdf"), pdf, QStringLiteral("--dxf"), dxf},
                                document);
        // Exit code 2 marks a refused document. No plan, no joists, and neither the PDF nor the
        // DXF asked for may be written.
        QCOMPARE(s.code, 2);
        QVERIFY2(s.erreur.contains(message), qPrintable(s.erreur));
        const QJsonArray messages = s.json.value("messages").toArray();
        QVERIFY(!messages.isEmpty());
        QVERIFY2(messages.last().toString().contains(message), qPrintable(messages.last().toString()));
        QVERIFY(s.json.value("plan").isNull());
        QCOMPARE(s.json.value("poutrelles").toArray(), QJsonArray());
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!QFile::exists(dxf));
    }

    // Qt Test runs slots in the order they are declared, so dropping the table here, last, leaves
    // the earlier tests their catalogue.
    void erreurDuCatalogue()
    {
        // A catalogue whose joists table is gone: the catalogue's fault, not the document's.
        QVERIFY(test::ExecuterCatalogue(QStringLiteral("DROP TABLE PPOUTREL")));
        const Sortie s = lancer({QStringLiteral("--plan"), QStringLiteral("-"), QStringLiteral("--json")}, Plancher);
        // Exit code 3 marks a catalogue fault, kept apart from the document refusals' 2.
        QCOMPARE(s.code, 3);
        QVERIFY(s.json.value("plan").isNull());
        QVERIFY(!s.json.value("messages").toArray().isEmpty());
    }
};

// No GUI application is needed, since the program under test runs in its own process.
QTEST_GUILESS_MAIN(TestLigneCommandePlan)
#include "tst_lignecommandeplan.moc"
