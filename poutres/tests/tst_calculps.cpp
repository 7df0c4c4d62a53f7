// Stock beam calculation: the design office's worked cases, the span bands,
// the paths through the T-section resisting moment, the strict verdict, the
// hat-steel bar texts and the propping texts.

#include "AciersChapeau.h"
#include "UCalculPS.h"

#include <QtTest>

#include <clocale>
#include <string>

using namespace tavo::poutres;

namespace {

// Builds a floor marked present with span L, own weight PP, permanent load G and live load Q; the
// first field is the presence flag that the tests later clear to remove an element.
PlancherPS plancher(double L, double PP, double G, double Q)
{
    return PlancherPS{true, L, PP, G, Q};
}

// Builds a wall marked present with height H.
MurPS mur(double H)
{
    return MurPS{true, H};
}

// The structures of the worked cases, by name.
StructurePS structure(const QString &nom)
{
    // Any name not matched below, such as "aucun" in the data rows, returns the default structure,
    // so the beam then carries only its own weight.
    StructurePS s;
    if (nom == "deux planchers") {
        // Take-down of this pair: G = (227 + 100)·4.00/2 + (227 + 100)·3.50/2 = 654 + 572.25 =
        // 1226.25 and Q = 150·4.00/2 + 150·3.50/2 = 562.50, the values the first two rows expect.
        s.plancher1 = plancher(4.00, 227, 100, 150);
        s.plancher2 = plancher(3.50, 227, 100, 150);
    } else if (nom == "plancher et mur") {
        // G = 227·0.40/2 + 300·2.50 = 45.4 + 750 = 795.40 and Q = 100·0.40/2 = 20, as in the
        // T-section row.
        s.plancher1 = plancher(0.40, 227, 0, 100);
        s.mur1 = mur(2.50);
    } else if (nom == "charge lourde") {
        // Each 6 m floor gives (260 + 400)·6/2 = 1980 of G and 500·6/2 = 1500 of Q, hence 3960 and
        // 3000 for the pair.
        s.plancher1 = plancher(6, 260, 400, 500);
        s.plancher2 = plancher(6, 260, 400, 500);
    }
    return s;
}

// Converts a standard string from the calculation into a QString so QCOMPARE can print both sides
// on failure.
QString texte(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

class TestCalculPS : public QObject {
    Q_OBJECT

private slots:
    void exemples_data();
    void exemples();
    void bandesDePortee_data();
    void bandesDePortee();
    void momentResistant_data();
    void momentResistant();
    void verdictStrict();
    void descenteDeChargeDansLOrdre();
    void largeurTable_data();
    void largeurTable();
    void texteAcier_data();
    void texteAcier();
    void texteAcierSousLocaleDuSysteme();
    void etaiement_data();
    void etaiement();
    void structureDessinable_data();
    void structureDessinable();
    void fauteArithmetique();
};

// Each row gives the inputs of one worked case (beam type, span, floor index, structure name)
// followed by the expected loads, moment, shear, band values, table width, resisting moment,
// verdict and bar texts.
void TestCalculPS::exemples_data()
{
    QTest::addColumn<int>("poutre");
    QTest::addColumn<double>("L");
    QTest::addColumn<int>("plancher");
    QTest::addColumn<QString>("structure");
    QTest::addColumn<double>("G");
    QTest::addColumn<double>("Q");
    QTest::addColumn<double>("M");
    QTest::addColumn<double>("V");
    QTest::addColumn<double>("Vr");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("beff");
    QTest::addColumn<double>("Mr"); // -1: no resisting moment
    QTest::addColumn<bool>("convient");
    QTest::addColumn<QString>("rive");
    QTest::addColumn<QString>("continuite");

    // The beam types go through int because the data columns are declared as int; the test casts
    // them back with TypePoutre(poutre).
    const int PR20 = int(TypePoutre::PR2020);
    const int PR7 = int(TypePoutre::PR7515Jumelees);
    // The expected values fit pu = 1.35·(G + 100) + 1.5·Q with M = pu·L²/8 and V = pu·L/2: pu =
    // 1.35·1326.25 + 843.75 = 2634.19, so M = V = 2634.19·2 = 5268.38 at L = 4.00.
    QTest::newRow("deux planchers, 4.00 m, quatrième ligne")
        << PR20 << 4.00 << 0 << "deux planchers" << 1226.25 << 562.50 << 5268.38 << 5268.38 << 15000.0 << 10.0 << 100.0
        << 13634.07 << true << "2 barres HA 10  Longueur:  1,10m"
        << "2 barres HA 10  Longueur:  2,60m";
    // One centimetre shorter drops into the 2.90 to 3.99 band (Vr 11000, n 6); M = 2634.19·3.99²/8
    // = 5242.07 and V = 2634.19·1.995 = 5255.20, still far below that Vr.
    QTest::newRow("deux planchers, 3.99 m, troisième ligne")
        << PR20 << 3.99 << 0 << "deux planchers" << 1226.25 << 562.50 << 5242.07 << 5255.20 << 11000.0 << 6.0 << 99.8
        << 9071.75 << true << QString() << QString();
    // pu = 1.35·(795.40 + 100) + 1.5·20 = 1238.79, so M = 1238.79·4.50²/8 = 3135.69 and V =
    // 1238.79·2.25 = 2787.28.
    QTest::newRow("plancher et mur, section en Té")
        << PR20 << 4.50 << 0 << "plancher et mur" << 795.40 << 20.0 << 3135.69 << 2787.28 << 15000.0 << 10.0 << 40.0
        << 11945.54 << true << QString() << QString();
    // With no element only the 100 daN/m of the beam remains: pu = 135, M = V = 135·4²/8 = 270;
    // the 12+4 table still yields no resisting moment, so the verdict is false.
    QTest::newRow("aucun élément, 12+4: la table ne suffit pas")
        << PR20 << 4.00 << 0 << "aucun" << 0.0 << 0.0 << 270.0 << 270.0 << 15000.0 << 10.0 << 20.0 << -1.0 << false
        << QString() << QString();
    // Same load as the previous row, but the 16+4 floor gives a section that resists, 11775.53.
    QTest::newRow("aucun élément, 16+4") << PR20 << 4.00 << 1 << "aucun" << 0.0 << 0.0 << 270.0 << 270.0 << 15000.0
                                         << 10.0 << 20.0 << 11775.53 << true << QString() << QString();
    // pu above 13200 / L: the shear of the twin beams reaches 6600 daN although Mr > M.
    QTest::newRow("jumelées, effort tranchant dépassé")
        << PR7 << 2.00 << 1 << "charge lourde" << 3960.0 << 3000.0 << 4960.97 << 9921.94 << 6600.0 << 5.31 << 55.0
        << 8116.20 << false << QString() << QString();
}

// Runs the full calculation on one worked case and compares every intermediate value, so a wrong
// result shows which step went astray.
void TestCalculPS::exemples()
{
    QFETCH(int, poutre);
    QFETCH(double, L);
    QFETCH(int, plancher);
    QFETCH(QString, structure);

    CalculPS c;
    c.Portee = L;
    c.poutre = TypePoutre(poutre);
    c.typePlancher = plancher;
    c.structure = ::structure(structure);
    const bool verdict = CalculerPoutre(c);

    // The tolerance accepts values that round to the two decimals written in the data rows.
    auto proche = [](double a, double b) { return std::abs(a - b) < 0.006; };
    QFETCH(double, G);
    QFETCH(double, Q);
    QFETCH(double, M);
    QFETCH(double, V);
    QFETCH(double, Vr);
    QFETCH(double, n);
    QFETCH(double, beff);
    QFETCH(double, Mr);
    QFETCH(bool, convient);
    // QVERIFY2 with 17 significant digits prints the exact computed value when the tolerance check
    // fails.
    QVERIFY2(proche(c.G, G), qPrintable(QString::number(c.G, 'g', 17)));
    QVERIFY2(proche(c.Q, Q), qPrintable(QString::number(c.Q, 'g', 17)));
    QVERIFY2(proche(c.M, M), qPrintable(QString::number(c.M, 'g', 17)));
    QVERIFY2(proche(c.V, V), qPrintable(QString::number(c.V, 'g', 17)));
    // Vr and n come from band tables, so QCOMPARE checks them directly instead of going through
    // the tolerance.
    QCOMPARE(c.Vr, Vr);
    QCOMPARE(c.n, n);
    QVERIFY2(proche(c.beff, beff), qPrintable(QString::number(c.beff, 'g', 17)));
    // A negative expected Mr stands for "no resisting moment"; the computed Mr is then not looked
    // at.
    if (Mr < 0) {
        QVERIFY(!c.momentResistantExiste);
    } else {
        QVERIFY(c.momentResistantExiste);
        QVERIFY2(proche(c.Mr, Mr), qPrintable(QString::number(c.Mr, 'g', 17)));
    }
    QCOMPARE(c.convient, convient);
    // The return value of CalculerPoutre must repeat the stored verdict.
    QCOMPARE(verdict, convient);

    QFETCH(QString, rive);
    QFETCH(QString, continuite);
    // Only rows that give a rive text check the hat-steel texts; both texts use a comma as the
    // decimal separator.
    if (!rive.isEmpty()) {
        QCOMPARE(texte(TexteAcierChapeau(c.AsRive, c.lRive, ',')), rive);
        QCOMPARE(texte(TexteAcierChapeau(c.AsCont, c.lCont, ',')), continuite);
    }
}

// Span bands of each beam: the rows sit on either side of each band limit.
void TestCalculPS::bandesDePortee_data()
{
    QTest::addColumn<int>("poutre");
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("dp");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("Vr");
    QTest::addColumn<double>("b");

    const int PR20 = int(TypePoutre::PR2020);
    // Below 1.90 m the 20x20 beam has a shear limit of 8000; 1.90 reaches the 9000 band, 2.90 the
    // 11000 band and 4.00 the band with n 10, d' 7.5, k 12.3 and Vr 15000.
    QTest::newRow("1.89") << PR20 << 1.89 << 6.0 << 5.31 << 8.3 << 8000.0 << 20.0;
    QTest::newRow("1.90") << PR20 << 1.90 << 6.0 << 5.31 << 8.3 << 9000.0 << 20.0;
    QTest::newRow("2.89") << PR20 << 2.89 << 6.0 << 5.31 << 8.3 << 9000.0 << 20.0;
    QTest::newRow("2.90") << PR20 << 2.90 << 6.0 << 5.31 << 8.3 << 11000.0 << 20.0;
    QTest::newRow("3.99") << PR20 << 3.99 << 6.0 << 5.31 << 8.3 << 11000.0 << 20.0;
    QTest::newRow("4.00") << PR20 << 4.00 << 10.0 << 7.5 << 12.3 << 15000.0 << 20.0;
    // The twin beams keep the same values from 1.00 to 6.50 m.
    QTest::newRow("jumelées 1.00") << int(TypePoutre::PR7515Jumelees) << 1.0 << 5.31 << 3.33 << 6.5 << 6600.0 << 15.0;
    QTest::newRow("jumelées 6.50") << int(TypePoutre::PR7515Jumelees) << 6.5 << 5.31 << 3.33 << 6.5 << 6600.0 << 15.0;
}

void TestCalculPS::bandesDePortee()
{
    QFETCH(int, poutre);
    QFETCH(double, L);
    double b, h, n, dp, k, Vr;
    // CaracteristiquesPoutre fills every output through references and reports success.
    QVERIFY(CaracteristiquesPoutre(TypePoutre(poutre), L, b, h, n, dp, k, Vr));
    QTEST(n, "n");
    QTEST(dp, "dp");
    QTEST(k, "k");
    QTEST(Vr, "Vr");
    QTEST(b, "b");
    // Both beam sections are square, so the height must equal the width.
    QCOMPARE(h, b);
    // A beam type of Aucune must be refused for any span.
    QVERIFY(!CaracteristiquesPoutre(TypePoutre::Aucune, L, b, h, n, dp, k, Vr));
}

// Direct cases of CalculMomentResistant; the height, slab depth and d' are fixed in the call
// below.
void TestCalculPS::momentResistant_data()
{
    QTest::addColumn<double>("beff");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("F");
    QTest::addColumn<double>("Mr"); // -1: failure

    // h = 20, e = 16, d' = 7.5 throughout.
    QTest::newRow("bloc comprimé dans la table") << 100.0 << 20.0 << 8.0 << 12.3 << 49581.304347826 << 13634.07;
    // With a 20 cm width the compressed block no longer fits in the table and the calculation
    // fails.
    QTest::newRow("bloc sous la table: échec") << 20.0 << 20.0 << 8.0 << 12.3 << 49581.304347826 << -1.0;
    // A 5 cm rib with a 1 cm table and a force of 150000 fails on the rib depth.
    QTest::newRow("nervure trop profonde: échec") << 100.0 << 5.0 << 1.0 << 0.0 << 150000.0 << -1.0;
    // A force of 200000 still gives a result, 33438.83, on the path the row name gives as the 8 %
    // reduced force.
    QTest::newRow("effort réduit de 8 %") << 100.0 << 20.0 << 8.0 << 12.3 << 200000.0 << 33438.83;
    // With k = 20 the same force is refused on that path.
    QTest::newRow("effort réduit refusé: échec") << 100.0 << 20.0 << 8.0 << 20.0 << 200000.0 << -1.0;
    // A zero table width must fail and not divide its way to a value.
    QTest::newRow("largeur nulle: échec") << 0.0 << 20.0 << 8.0 << 12.3 << 49581.304347826 << -1.0;
}

void TestCalculPS::momentResistant()
{
    QFETCH(double, beff);
    QFETCH(double, b);
    QFETCH(double, t);
    QFETCH(double, k);
    QFETCH(double, F);
    QFETCH(double, Mr);
    // The sentinel -123 shows whether the function wrote its output: on failure it must stay
    // unchanged.
    double resultat = -123;
    const bool ok = CalculMomentResistant(beff, b, t, 20, 16, 7.5, k, F, resultat);
    // Success is expected exactly when the row gives a non-negative Mr.
    QCOMPARE(ok, Mr >= 0);
    if (ok)
        QVERIFY2(std::abs(resultat - Mr) < 0.006, qPrintable(QString::number(resultat, 'g', 17)));
    else
        QCOMPARE(resultat, -123.0); // nothing written on failure
}

// PoutreConvient takes Vr, V, whether a resisting moment exists, Mr and M; both comparisons are
// strict, so equality already fails.
void TestCalculPS::verdictStrict()
{
    QVERIFY(PoutreConvient(15000, 14999.99, true, 100, 99.99));
    QVERIFY(!PoutreConvient(15000, 15000, true, 100, 99)); // V = Vr
    QVERIFY(!PoutreConvient(15000, 100, true, 100, 100));  // Mr = M
    // Without a resisting moment the verdict fails whatever Mr holds.
    QVERIFY(!PoutreConvient(15000, 100, false, 1e9, 100)); // no resisting moment

    // A failed section leaves no resisting moment from an earlier calculation.
    CalculPS c;
    // First a 16+4 run gives a positive Mr, then a 12+4 run on the same object fails: the second
    // run must clear momentResistantExiste and reset Mr to 0.
    c.poutre = TypePoutre::PR2020;
    c.Portee = 4.00;
    c.typePlancher = PlancherBeton16_4;
    QVERIFY(CalculerPoutre(c));
    QVERIFY(c.Mr > 0);
    c.typePlancher = PlancherBeton12_4;
    QVERIFY(!CalculerPoutre(c));
    QVERIFY(!c.momentResistantExiste);
    QCOMPARE(c.Mr, 0.0);
}

// CalculGQTotal sums every present element in the order of the drawing and also reports the spans
// of the first two floors.
void TestCalculPS::descenteDeChargeDansLOrdre()
{
    // Every element adds half its span; walls weigh 300 daN/m² of height.
    StructurePS s;
    // The expected G for this structure: floors give (PP + G)·L/2, the 2.5 m and 2 m walls give
    // 750 and 600, and the roofs give (50 + 20)·L/2.
    s.plancher1 = plancher(4, 227, 100, 150);
    s.plancher2 = plancher(2, 260, 0, 250);
    s.mur1 = mur(2.5);
    s.plancher3 = plancher(3, 200, 50, 100);
    s.plancher4 = plancher(5, 200, 50, 100);
    s.mur2 = mur(2);
    s.couverture5 = plancher(6, 50, 20, 35);
    s.couverture6 = plancher(4, 50, 20, 35);
    double G, Q, L1, L2;
    // Q uses only each floor's and roof's live load times half its span; walls add no Q.
    QVERIFY(CalculGQTotal(s, G, Q, L1, L2));
    const double attenduG
        = 4 * 327 / 2.0 + 2 * 260 / 2.0 + 750 + 3 * 250 / 2.0 + 5 * 250 / 2.0 + 600 + 6 * 70 / 2.0 + 4 * 70 / 2.0;
    const double attenduQ = 4 * 150 / 2.0 + 2 * 250 / 2.0 + 3 * 100 / 2.0 + 5 * 100 / 2.0 + 6 * 35 / 2.0 + 4 * 35 / 2.0;
    QCOMPARE(G, attenduG);
    QCOMPARE(Q, attenduQ);
    // L1 and L2 are the spans of floors 1 and 2 as entered, not halved.
    QCOMPARE(L1, 4.0);
    QCOMPARE(L2, 2.0);

    // Absent elements weigh nothing, whatever their fields hold; the single wall counts.
    s.plancher1.present = false;
    s.mur1.present = false;
    s.plancher3.present = s.plancher4.present = s.mur2.present = false;
    // The single wall of 5 m counts for 300·5 = 1500 in place of walls 1 and 2.
    s.murUnique = mur(5);
    QVERIFY(CalculGQTotal(s, G, Q, L1, L2));
    QCOMPARE(G, 2 * 260 / 2.0 + 1500 + 6 * 70 / 2.0 + 4 * 70 / 2.0);
    // An absent floor 1 gives a span of 0, while floor 2 keeps its 2 m.
    QCOMPARE(L1, 0.0);
    QCOMPARE(L2, 2.0);
}

// Each row gives a floor index, the span of floor 1 and the slab depth, table thickness and table
// width expected for it.
void TestCalculPS::largeurTable_data()
{
    QTest::addColumn<int>("plancher");
    QTest::addColumn<double>("L1");
    QTest::addColumn<double>("e");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("beff");

    // L = 6, b = 20, L2 = 0: the span and the 80 cm bounds stay out of the way
    // when the floors are short; the fourth bound takes e − 8 for every floor.
    QTest::newRow("béton 12+4") << 0 << 5.0 << 16.0 << 8.0 << 100.0;
    QTest::newRow("béton 16+4") << 1 << 5.0 << 20.0 << 12.0 << 100.0;
    QTest::newRow("polyst. 12+5") << 2 << 5.0 << 17.0 << 5.0 << 100.0;
    // With L1 = 0 the width comes down to the 20 cm of the rib.
    QTest::newRow("polyst. 12+5, e - 8 limite") << 2 << 0.0 << 17.0 << 5.0 << 20.0;
    // A 1 m span on floor 1 limits the width to 70 cm.
    QTest::newRow("polyst. 15+5, demi-portées") << 3 << 1.0 << 20.0 << 8.0 << 70.0;
}

void TestCalculPS::largeurTable()
{
    QFETCH(int, plancher);
    QFETCH(double, L1);
    double e, t, beff;
    // The span L = 6, rib b = 20 and L2 = 0 are fixed; only the floor type and L1 vary.
    QVERIFY(CalculLargeurTable(plancher, 6, 20, L1, 0, e, t, beff));
    QTEST(e, "e");
    QTEST(t, "t");
    QTEST(beff, "beff");
    // Floor indices outside 0 to 3 are refused.
    QVERIFY(!CalculLargeurTable(-1, 6, 20, L1, 0, e, t, beff));
    QVERIFY(!CalculLargeurTable(4, 6, 20, L1, 0, e, t, beff));
}

// Rows of TexteAcierChapeau: area in cm², length in m, decimal separator and expected text.
void TestCalculPS::texteAcier_data()
{
    QTest::addColumn<double>("As");
    QTest::addColumn<double>("l");
    QTest::addColumn<char>("sep");
    QTest::addColumn<QString>("texte");

    // A negative area gives the text "erreur" and no bar.
    QTest::newRow("négatif") << -0.01 << 1.1 << ',' << "erreur";
    QTest::newRow("zéro") << 0.0 << 1.1 << ',' << "2 barres HA 10  Longueur:  1,10m";
    // An area equal to a listed bound takes the next bar size: 1.57 gives HA 12, 2.26 gives HA 14
    // and 3.07 gives HA 16, while from 4.02 the text gives the area itself.
    QTest::newRow("1.57 exactement") << 1.57 << 1.1 << ',' << "2 barres HA 12  Longueur:  1,10m";
    QTest::newRow("2.26 exactement") << 2.26 << 1.1 << ',' << "2 barres HA 14  Longueur:  1,10m";
    QTest::newRow("3.07 exactement") << 3.07 << 1.1 << ',' << "2 barres HA 16  Longueur:  1,10m";
    QTest::newRow("4.02 exactement") << 4.02 << 1.5 << ',' << "section:  4,02 cm²  Longueur:  1,50m";
    // Large areas are written in full, with no grouping and with two decimals.
    QTest::newRow("grande section") << 123456.789 << 12.0 << ',' << "section:  123456,79 cm²  Longueur:  12,00m";
    QTest::newRow("point décimal") << 4.5 << 3.2 << '.' << "section:  4.50 cm²  Longueur:  3.20m";
    // Exact ties round away from zero (not to even); a carry runs into the units.
    QTest::newRow("arrondi 0.125") << 0.5 << 0.125 << ',' << "2 barres HA 10  Longueur:  0,13m";
    // 0.125 and 2.625 are exact binary values, so these rows test a true tie, not a value just
    // above it.
    QTest::newRow("arrondi 2.625") << 0.5 << 2.625 << ',' << "2 barres HA 10  Longueur:  2,63m";
    QTest::newRow("retenue 9.9951") << 5.0 << 9.9951 << ',' << "section:  5,00 cm²  Longueur:  10,00m";
    // A length below half a centimetre prints as 0,00.
    QTest::newRow("petite longueur") << 0.5 << 0.004 << ',' << "2 barres HA 10  Longueur:  0,00m";
}

void TestCalculPS::texteAcier()
{
    QFETCH(double, As);
    QFETCH(double, l);
    QFETCH(char, sep);
    // The texte column is read by name through QTEST after the conversion to QString.
    QTEST(texte(TexteAcierChapeau(As, l, sep)), "texte");
}

void TestCalculPS::texteAcierSousLocaleDuSysteme()
{
    // A window program runs under the user's locale, whose C library writes
    // "1,10" for 1.1: the bar texts must not mistake that comma.
    const std::string avant = std::setlocale(LC_NUMERIC, nullptr);
    // Two spellings of the French locale are tried because system names differ; the test is
    // skipped if neither exists.
    if (!std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.utf8"))
        QSKIP("French locale not installed");
    // The separator passed in is used whatever the locale: ',' in the first text and '.' in the
    // second.
    const QString rive = texte(TexteAcierChapeau(0.63, 1.1, ','));
    const QString section = texte(TexteAcierChapeau(4.5, 12.345, '.'));
    // The locale is restored before any QCOMPARE because a failing comparison returns at once and
    // would leave the French locale for the later tests.
    std::setlocale(LC_NUMERIC, avant.c_str());
    QCOMPARE(rive, QString("2 barres HA 10  Longueur:  1,10m"));
    QCOMPARE(section, QString("section:  4.50 cm²  Longueur:  12.35m"));
}

// Propping texts on either side of the limit span of each beam: 2.50 m for the twin beams, 4.50 m
// for the 20x20.
void TestCalculPS::etaiement_data()
{
    QTest::addColumn<int>("poutre");
    QTest::addColumn<double>("L");
    QTest::addColumn<QString>("texte");

    const QString deux = "poutre étayée au 2/5 et 3/5 de la portée";
    const QString centre = "poutre étayée au centre de la portée";
    QTest::newRow("jumelées 2.50") << int(TypePoutre::PR7515Jumelees) << 2.50 << deux;
    QTest::newRow("jumelées 2.49") << int(TypePoutre::PR7515Jumelees) << 2.49 << centre;
    QTest::newRow("20x20 4.50") << int(TypePoutre::PR2020) << 4.50 << deux;
    QTest::newRow("20x20 4.49") << int(TypePoutre::PR2020) << 4.49 << centre;
}

void TestCalculPS::etaiement()
{
    QFETCH(int, poutre);
    QFETCH(double, L);
    QTEST(texte(EtaiementPoutre(TypePoutre(poutre), L)), "texte");

    // The 12+5 polystyrene floor gets a single space as its first propping line; the three other
    // floors get the sentence about lowered infill blocks.
    QCOMPARE(texte(EtaiementPlancherLigne1(PlancherPolyst12_5)), QString(" "));
    for (int p : {0, 1, 3})
        QCOMPARE(texte(EtaiementPlancherLigne1(p)),
                 QString("avec 2 entrevous surbaissés de chaque coté de la poutre,"));
    // The second floor line takes no argument and is the same for every floor.
    QCOMPARE(texte(EtaiementPlancherLigne2()), QString("le plancher hourdis sera étayé."));
}

// Each row lists the present elements by short code, with the message StructureDessinable must
// give, or "unique" when only the words "mur unique" are checked.
void TestCalculPS::structureDessinable_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QString>("message"); // empty: drawable

    const QString plancherBas = "il doit y avoir obligatoirement un plancher associé à la poutre";
    const QString niveau2 = "Le mur porteur doit être sélectionné avant de sélectionner un plancher du 2ème niveau";
    const QString couverture = "Le mur porteur doit être sélectionné avant de sélectionner la couverture";
    QTest::newRow("rien") << ""
                          << "";
    QTest::newRow("maison complète") << "p1 p2 m1 p3 p4 m2 c5 c6"
                                     << "";
    QTest::newRow("mur unique et toit") << "p2 mu c5 c6"
                                        << "";
    // Reached by removing the intermediate floor after the upper wall was added.
    QTest::newRow("mur 2 sans plancher intermédiaire") << "p1 m1 m2 c6"
                                                       << "";
    // Any wall, including the single wall, needs a floor under it.
    QTest::newRow("mur sans plancher") << "m1" << plancherBas;
    QTest::newRow("mur unique sans plancher") << "mu" << plancherBas;
    // Floor 3 or wall 2 without wall 1 gives the second-level message.
    QTest::newRow("étage sans mur") << "p1 p3" << niveau2;
    QTest::newRow("mur 2 sans mur 1") << "p1 m2" << niveau2;
    // A roof on wall 1 alone is refused.
    QTest::newRow("toit sur mur 1") << "p1 m1 c5" << couverture;
    // The single wall cannot sit with wall 1 or with a second-level floor.
    QTest::newRow("mur unique avec mur 1") << "p1 m1 mu"
                                           << "unique";
    QTest::newRow("mur unique avec étage") << "p1 mu p3"
                                           << "unique";
}

void TestCalculPS::structureDessinable()
{
    QFETCH(QString, elements);
    QFETCH(QString, message);
    StructurePS s;
    // Empty parts are skipped so the empty row gives an empty list and no element.
    const QStringList liste = elements.split(' ', Qt::SkipEmptyParts);
    auto a = [&](const char *nom) { return liste.contains(QLatin1String(nom)); };
    s.plancher1.present = a("p1");
    s.plancher2.present = a("p2");
    s.mur1.present = a("m1");
    s.plancher3.present = a("p3");
    s.plancher4.present = a("p4");
    s.mur2.present = a("m2");
    s.couverture5.present = a("c5");
    s.couverture6.present = a("c6");
    s.murUnique.present = a("mu");
    std::string raison;
    const bool ok = StructureDessinable(s, raison);
    QCOMPARE(ok, message.isEmpty());
    // For the "unique" rows the exact text is not fixed; the reason only has to mention the single
    // wall.
    if (message == "unique")
        QVERIFY(texte(raison).contains("mur unique"));
    else
        QCOMPARE(texte(raison), message);
}

// Checks that inputs with no possible result fail CalculerPoutre and leave convient false.
void TestCalculPS::fauteArithmetique()
{
    // A load beyond what doubles can carry fails the calculation instead of
    // giving a verdict on infinities.
    CalculPS c;
    c.poutre = TypePoutre::PR2020;
    c.Portee = 4;
    c.typePlancher = PlancherBeton12_4;
    // A span and loads of 1e200 drive the take-down and moment past the range of doubles.
    c.structure.plancher1 = plancher(1e200, 1e200, 1e200, 0);
    QVERIFY(!CalculerPoutre(c));
    QVERIFY(!c.convient);

    // An empty structure with no beam type fails, and so does a 20x20 beam with no associated
    // floor.
    c.structure = StructurePS{};
    c.poutre = TypePoutre::Aucune;
    QVERIFY(!CalculerPoutre(c));
    c.poutre = TypePoutre::PR2020;
    c.typePlancher = PlancherAucun;
    QVERIFY(!CalculerPoutre(c));
}

QTEST_APPLESS_MAIN(TestCalculPS)
#include "tst_calculps.moc"
