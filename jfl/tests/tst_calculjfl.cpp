// Floor engine: the routines one by one on the values a designer checks by
// hand, the evaluation of whole rows against values computed independently,
// the strict checks, arithmetic faults and the hat steel of an overloaded section.

#include "UCalculJFL.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace tavo::jfl;

namespace {

// Reference rib used by the evaluation tests (a 16+4 floor with a medium joist).
LigneMontage ligneReference()
{
    // Every resistance of this row is large enough for the reference case cas(4.5, 150, 250, 50,
    // 0, true) to pass all eight checks (comparaisonsStrictes asserts it), so each test that
    // lowers one field knows which check it breaks; evaluationComplete starts from this row and
    // overrides only the fields its case needs.
    LigneMontage l;
    l.numOrdre = 7;
    l.entrevous = "Béton16";
    l.epTable = 4;
    l.poutrelle = "115";
    l.nbPoutrelle = 1;
    l.etais = 1;
    l.G1 = 120;
    l.G2 = 110;
    l.Hm = 20;
    l.MRB7 = 500;
    l.Mra = 1800;
    l.Mfl = 1400;
    l.Mr_et = 200;
    l.Vu_mini = 2000;
    l.Fa = 2500;
    l.M = 120;
    l.Fp = 8580;
    l.E = 10.5;
    l.Fbup = 14.2;
    l.B = 12;
    l.Im = 7000;
    l.Mb = 3000;
    l.Alpha = 1.3;
    l.D = 16.5;
    return l;
}

CasPlancher cas(double L, double G, double Q, double lb, int cont, bool etaiement)
{
    CasPlancher c;
    // Only empty or blank span texts are rejected (see filesEtais), and the evaluations here
    // succeed with this one-letter text, so the span they use comes from L alone.
    c.textePortee = std::string(1, 'x');
    c.L = L;
    c.G = G;
    c.Q = Q;
    c.lb = lb;
    c.cont = cont;
    // The support moments are 50 % of M0 on each continuous side: cont 1 sets pL only, cont 2 sets
    // both; cont 0 leaves both at zero, which makes ct equal to 1.
    c.pL = cont >= 1 ? 50 : 0;
    c.pR = cont == 2 ? 50 : 0;
    c.etaiement = etaiement;
    return c;
}

bool proche(double a, double b)
{
    // Relative tolerance of 1e-12 on the expected value, absolute below magnitude 1: an expected
    // 1348.65 allows a gap of about 1.35e-9, 0.3125 allows 1e-12.
    return std::fabs(a - b) <= 1e-12 * std::fmax(1.0, std::fabs(b));
}

// A failure prints both values with 17 significant digits, which tells any two distinct doubles
// apart, so a last-bit gap shows in the message.
#define QCOMPARE_PROCHE(actuel, attendu)                                                                               \
    QVERIFY2(proche((actuel), (attendu)),                                                                              \
             qPrintable(QStringLiteral("%1 = %2, attendu %3")                                                          \
                            .arg(QLatin1String(#actuel))                                                               \
                            .arg(actuel, 0, 'g', 17)                                                                   \
                            .arg(attendu, 0, 'g', 17)))

} // namespace

class TestCalculJFL : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls each _data slot before the slot of the same name, then runs that slot once per
    // newRow, with QFETCH reading the row's columns.
    void repartitionChargePermanente_data();
    void repartitionChargePermanente();
    void entraxe_data();
    void entraxe();
    void alphaEtCoefficientTravee_data();
    void alphaEtCoefficientTravee();
    void coefficientHauteur_data();
    void coefficientHauteur();
    void flecheAdmissible_data();
    void flecheAdmissible();
    void filesEtais_data();
    void filesEtais();
    void designationBarres_data();
    void designationBarres();
    void deuxDecimales_data();
    void deuxDecimales();
    void arrondiDecimales_data();
    void arrondiDecimales();
    void textesChapeaux_data();
    void textesChapeaux();
    void sectionAcierFlexion();
    void fautesArithmetiquesRefusees();
    void evaluationComplete_data();
    void evaluationComplete();
    void porteeVideOuNulle();
    void comparaisonsStrictes_data();
    void comparaisonsStrictes();
    void chapeauxSansRacine_data();
    void chapeauxSansRacine();
    void effortTranchantGeneral();
};

void TestCalculJFL::repartitionChargePermanente_data()
{
    QTest::addColumn<double>("G");
    QTest::addColumn<double>("G50");
    QTest::addColumn<double>("Gx");
    // The rows fit G50 = min(G, 50) and Gx = G − G50: 80 gives 50 + 30, while 40 gives 40 + 0. A
    // value of exactly 50 goes entirely into G50.
    QTest::newRow("au-dessus de 50") << 80.0 << 50.0 << 30.0;
    QTest::newRow("en dessous de 50") << 40.0 << 40.0 << 0.0;
    QTest::newRow("exactement 50") << 50.0 << 50.0 << 0.0;
    QTest::newRow("nulle") << 0.0 << 0.0 << 0.0;
}

void TestCalculJFL::repartitionChargePermanente()
{
    QFETCH(double, G);
    QFETCH(double, G50);
    QFETCH(double, Gx);
    // Both outputs start at −1 so that an output the routine fails to write cannot pass as a zero
    // expected by the last row.
    double g50 = -1, gx = -1;
    QVERIFY(RepartirChargePermanente(G, g50, gx));
    QCOMPARE(g50, G50);
    QCOMPARE(gx, Gx);
}

void TestCalculJFL::entraxe_data()
{
    QTest::addColumn<QString>("poutrelle");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("lb");
    QTest::addColumn<double>("a");
    // Each row equals lb/100 plus an amount set by the designation and n: 0.135 for a single 137,
    // 0.20 for twin 113, 0.27 for twin 158, 0.10 for a single 118. The P137b row expects the same
    // amount as 137, which is found within the designation.
    QTest::newRow("137 simple") << "137" << 1 << 50.0 << 0.635;
    QTest::newRow("113 jumelée") << "113" << 2 << 50.0 << 0.70;
    QTest::newRow("158 jumelée, 60 cm") << "158" << 2 << 60.0 << 0.87;
    QTest::newRow("désignation qui contient 137") << "P137b" << 1 << 40.0 << 0.535;
    QTest::newRow("118 simple") << "118" << 1 << 55.0 << 0.65;
}

void TestCalculJFL::entraxe()
{
    QFETCH(QString, poutrelle);
    QFETCH(int, n);
    QFETCH(double, lb);
    QFETCH(double, a);
    double calcule = 0;
    QVERIFY(Entraxe(poutrelle.toStdString(), n, lb, calcule));
    QCOMPARE_PROCHE(calcule, a);
}

void TestCalculJFL::alphaEtCoefficientTravee_data()
{
    QTest::addColumn<double>("Q");
    QTest::addColumn<double>("Gt");
    QTest::addColumn<double>("pL");
    QTest::addColumn<double>("pR");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<double>("ct");
    // The rows fit alpha = Q/(Q + Gt) with a floor of 1/6: 100/1000 = 0.1 is raised to 1/6, while
    // 150/480 = 0.3125. With a support moment, ct = 1 + 0.3·alpha − (pL/100 + pR/100)/2 holds, for
    // example 1.09375 − 0.25 = 0.84375; with none, ct is 1.
    QTest::newRow("part relevée à 1/6") << 100.0 << 900.0 << 0.0 << 0.0 << 1.0 / 6.0 << 1.0;
    QTest::newRow("sans continuité") << 150.0 << 330.0 << 0.0 << 0.0 << 0.3125 << 1.0;
    QTest::newRow("continuité d'un côté") << 150.0 << 330.0 << 50.0 << 0.0 << 0.3125 << 0.84375;
    QTest::newRow("continuité des deux côtés") << 150.0 << 330.0 << 50.0 << 50.0 << 0.3125 << 0.59375;
}

void TestCalculJFL::alphaEtCoefficientTravee()
{
    QFETCH(double, Q);
    QFETCH(double, Gt);
    QFETCH(double, pL);
    QFETCH(double, pR);
    QFETCH(double, alpha);
    QFETCH(double, ct);
    double a = 0, c = 0, Mt = 0;
    QVERIFY(RapportAlpha(Q, Gt, a));
    QCOMPARE_PROCHE(a, alpha);
    QVERIFY(CoefficientTravee(a, pL, pR, c));
    QCOMPARE_PROCHE(c, ct);
    // Mt is checked as ct·M0 with M0 = 1000, so a row's expected Mt is just 1000 times its ct.
    QVERIFY(MomentTravee(c, 1000.0, Mt));
    QCOMPARE_PROCHE(Mt, 1000.0 * ct);
}

void TestCalculJFL::coefficientHauteur_data()
{
    QTest::addColumn<double>("Hm");
    QTest::addColumn<double>("kh");
    // The rows show kh = 1 up to 20 cm depth and below, 0.95 at 25 cm, and 0.9 from 30 cm on.
    QTest::newRow("20") << 20.0 << 1.0;
    QTest::newRow("25") << 25.0 << 0.95;
    QTest::newRow("30") << 30.0 << 0.9;
    QTest::newRow("35") << 35.0 << 0.9;
    QTest::newRow("12") << 12.0 << 1.0;
}

void TestCalculJFL::coefficientHauteur()
{
    QFETCH(double, Hm);
    QFETCH(double, kh);
    double k = 0, kE = 0;
    QVERIFY(CoefficientHauteur(Hm, k));
    QCOMPARE_PROCHE(k, kh);
    // Concrete blocks stiffen the rib by a fifth; polystyrene ones do not.
    QVERIFY(CoefficientModule(true, k, kE));
    QCOMPARE_PROCHE(kE, 1.2 * kh);
    QVERIFY(CoefficientModule(false, k, kE));
    QCOMPARE_PROCHE(kE, kh);
}

void TestCalculJFL::flecheAdmissible_data()
{
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("fadm");
    // The rows fit fadm = L/5 cm below 5 m (4 m gives 0.8) and 0.5 + L/10 cm from 5 m (6 m gives
    // 1.1). Both formulas give 1.0 at 5 m, so 4.99 m and 5 m differ only by 0.002.
    QTest::newRow("4 m") << 4.0 << 0.8;
    QTest::newRow("4,99 m") << 4.99 << 0.998;
    QTest::newRow("5 m") << 5.0 << 1.0;
    QTest::newRow("6 m") << 6.0 << 1.1;
}

void TestCalculJFL::flecheAdmissible()
{
    QFETCH(double, L);
    QFETCH(double, fadm);
    double f = 0;
    QVERIFY(FlecheAdmissible(L, f));
    QCOMPARE_PROCHE(f, fadm);
}

void TestCalculJFL::filesEtais_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("L");
    QTest::addColumn<bool>("etaiement");
    QTest::addColumn<bool>("acoustique");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("r");
    QTest::addColumn<double>("l");
    // Propped floors change from one row of props to two at 5.50 m, or at 2.65 m for the acoustic
    // family; an unpropped floor has none. The distances fit l = L/(r + 1), so 5.50 m with two
    // rows gives 5.5/3.
    QTest::newRow("5,49 étayé") << "5,49" << 5.49 << true << false << true << 1 << 2.745;
    QTest::newRow("5,50 étayé") << "5,50" << 5.50 << true << false << true << 2 << 5.5 / 3;
    QTest::newRow("acoustique 2,64") << "2,64" << 2.64 << true << true << true << 1 << 1.32;
    QTest::newRow("acoustique 2,65") << "2,65" << 2.65 << true << true << true << 2 << 2.65 / 3;
    QTest::newRow("sans étai") << "6,00" << 6.0 << false << false << true << 0 << 6.0;
    QTest::newRow("texte vide") << "" << 4.0 << true << false << false << 0 << 0.0;
    QTest::newRow("texte blanc") << "  \t " << 4.0 << true << false << false << 0 << 0.0;
}

void TestCalculJFL::filesEtais()
{
    QFETCH(QString, texte);
    QFETCH(double, L);
    QFETCH(bool, etaiement);
    QFETCH(bool, acoustique);
    QFETCH(bool, ok);
    QFETCH(int, r);
    QFETCH(double, l);
    int rangs = -1;
    // The return value is compared in every row; only a successful call is followed by
    // DistanceEtais, since r is left unwritten on failure.
    QCOMPARE(NombreFilesEtais(texte.toStdString(), L, etaiement, acoustique, rangs), ok);
    if (!ok) {
        QCOMPARE(rangs, -1); // untouched on failure
        return;
    }
    QCOMPARE(rangs, r);
    double distance = 0;
    QVERIFY(DistanceEtais(rangs, L, distance));
    QCOMPARE_PROCHE(distance, l);
}

void TestCalculJFL::designationBarres_data()
{
    QTest::addColumn<double>("A");
    QTest::addColumn<QString>("separateur");
    QTest::addColumn<QString>("texte");
    // Each row sits at a boundary of the designation: up to 0.28 cm² inclusive gives one HA 6, and
    // the smallest amount above it gives one HA 8. Beyond 2.26 cm² no bars are named; instead the
    // area is printed with two decimals followed by "cm2".
    QTest::newRow("0,28") << 0.28 << ","
                          << "1 HA 6";
    QTest::newRow("juste au-dessus de 0,28") << 0.2800001 << ","
                                             << "1 HA 8";
    QTest::newRow("0,50") << 0.50 << ","
                          << "1 HA 8";
    QTest::newRow("0,78") << 0.78 << ","
                          << "1 HA 10";
    QTest::newRow("1,13") << 1.13 << ","
                          << "1 HA 12";
    QTest::newRow("1,57") << 1.57 << ","
                          << "2 HA 10";
    QTest::newRow("2,26") << 2.26 << ","
                          << "2 HA 12";
    QTest::newRow("2,27") << 2.27 << ","
                          << "2,27 cm2";
    QTest::newRow("2,27 séparateur point") << 2.27 << "."
                                           << "2.27 cm2";
    QTest::newRow("12,5") << 12.5 << ","
                          << "12,50 cm2";
    QTest::newRow("demi exact arrondi au-dessus") << 3.125 << ","
                                                  << "3,13 cm2";
}

void TestCalculJFL::designationBarres()
{
    QFETCH(double, A);
    QFETCH(QString, separateur);
    QFETCH(QString, texte);
    std::string t;
    // Only the first character of the column is passed, converted to Latin-1, because the routine
    // takes a single char as its separator.
    QVERIFY(DesignationBarres(A, separateur.at(0).toLatin1(), t));
    QCOMPARE(QString::fromStdString(t), texte);
}

void TestCalculJFL::deuxDecimales_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("texte");
    // Formatting rounds the stored double, with halves going away from zero. 0.125 is exact and
    // becomes 0,13, but the double nearest 1.005 lies just below it, giving 1,00. The double
    // nearest 0.005 lies just above, giving 0,01. 9.999 carries into the integer part.
    QTest::newRow("zéro") << 0.0 << "0,00";
    QTest::newRow("moins d'un") << 0.8 << "0,80";
    QTest::newRow("demi exact") << 0.125 << "0,13";
    QTest::newRow("1,005 vaut un peu moins") << 1.005 << "1,00";
    QTest::newRow("0,005 vaut un peu plus") << 0.005 << "0,01";
    QTest::newRow("retenue") << 9.999 << "10,00";
    QTest::newRow("grand") << 123456.789 << "123456,79";
    QTest::newRow("négatif") << -1.5 << "-1,50";
}

void TestCalculJFL::deuxDecimales()
{
    QFETCH(double, x);
    QFETCH(QString, texte);
    QCOMPARE(QString::fromStdString(FormaterDeuxDecimales(x, ',')), texte);
}

void TestCalculJFL::arrondiDecimales_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("arrondi");
    // Unlike FormaterDeuxDecimales, this rounding sends exact halves to the even neighbour: 0.125
    // becomes 0.12 and 0.375 becomes 0.38, while 2.5 becomes 2 and −2.5 becomes −2. Each half used
    // here is exactly representable in binary, so it really is a tie.
    QTest::newRow("0,125 vers le pair") << 2 << 0.125 << 0.12;
    QTest::newRow("0,375 vers le pair") << 2 << 0.375 << 0.38;
    QTest::newRow("1,875 vers le pair") << 2 << 1.875 << 1.88;
    QTest::newRow("2,5 entier") << 0 << 2.5 << 2.0;
    QTest::newRow("3,5 entier") << 0 << 3.5 << 4.0;
    QTest::newRow("-2,5 entier") << 0 << -2.5 << -2.0;
    QTest::newRow("sans égalité") << 2 << 0.8049 << 0.80;
}

void TestCalculJFL::arrondiDecimales()
{
    QFETCH(int, n);
    QFETCH(double, x);
    QFETCH(double, arrondi);
    double y = 0;
    QVERIFY(ArrondiDecimales(n, x, y));
    QCOMPARE(y, arrondi);
}

void TestCalculJFL::textesChapeaux_data()
{
    QTest::addColumn<int>("cont");
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("Acont");
    QTest::addColumn<double>("Aend");
    QTest::addColumn<QString>("gauche");
    QTest::addColumn<QString>("droite");
    // An end support shows Aend with length L/5 plus a fixed "+ 0.15 m", while a continuous
    // support shows Acont with length L/2 + 0.2. For L = 4, these give 0,80 and 2,20. With cont 1
    // the continuous text sits on the right. The fixed 0.15 keeps its point, whatever the
    // separator.
    QTest::newRow("sans continuité") << 0 << 4.0 << 0.6 << 0.4 << "1 HA 8 L=0,80 + 0.15 m"
                                     << "1 HA 8 L=0,80 + 0.15 m";
    QTest::newRow("d'un côté") << 1 << 4.0 << 0.6 << 0.4 << "1 HA 8 L=0,80 + 0.15 m"
                               << "1 HA 10 L=2,20 m";
    QTest::newRow("des deux côtés") << 2 << 4.0 << 0.6 << 0.4 << "1 HA 10 L=2,20 m"
                                    << "1 HA 10 L=2,20 m";
    // L/5 = 0.875 and L/2 + 0.2 = 2.3875: halves go to the even hundredth.
    QTest::newRow("longueurs arrondies au pair") << 1 << 4.375 << 2.5 << 0.2 << "1 HA 6 L=0,88 + 0.15 m"
                                                 << "2,50 cm2 L=2,39 m";
    // The area of a support the texts do not show may be undefined.
    QTest::newRow("aire continue absente")
        << 0 << 5.0 << std::numeric_limits<double>::quiet_NaN() << 0.3 << "1 HA 8 L=1,00 + 0.15 m"
        << "1 HA 8 L=1,00 + 0.15 m";
}

void TestCalculJFL::textesChapeaux()
{
    QFETCH(int, cont);
    QFETCH(double, L);
    QFETCH(double, Acont);
    QFETCH(double, Aend);
    QFETCH(QString, gauche);
    QFETCH(QString, droite);
    // Both texts start non-empty, so the row fails if the routine appends to them instead of
    // replacing them.
    std::string g = "ancien", d = "ancien";
    QVERIFY(TextesChapeaux(cont, L, Acont, Aend, ',', g, d));
    QCOMPARE(QString::fromStdString(g), gauche);
    QCOMPARE(QString::fromStdString(d), droite);

    // The length routine alone writes the pieces the texts end with.
    std::string longueur;
    // The left support is continuous only when cont is 2, so this length piece must be the one the
    // left text ends with.
    QVERIFY(LongueurChapeau(cont != 2 ? false : true, L, ',', longueur));
    QVERIFY(gauche.endsWith(QString::fromStdString(longueur)));
}

void TestCalculJFL::sectionAcierFlexion()
{
    // 1000 daN·m on a 12 cm wide, 20 cm high section, steel 500 MPa, concrete 14.2 MPa.
    double A = 0, profondeur = 0;
    // Units: fsu = 10·500/1.15 turns MPa into daN/cm², and 100·M turns daN·m into daN·cm. 17 is
    // the depth d used for h = 20: the comment's bound 17²·12·14.2/20 = 2462.3 is exactly where
    // the discriminant of the quadratic below reaches zero.
    QVERIFY(SectionAcierFlexion(1000, 500, 12, 14.2, 20, A, profondeur));
    const double fsu = 10 * 500 / 1.15;
    const double coef = fsu * fsu / (20 * 12 * 14.2);
    // A is the smaller root of the equilibrium quadratic, and a physical area.
    QVERIFY(std::fabs(coef * A * A - 17 * fsu * A + 100 * 1000) < 1e-6 * 100 * 1000);
    // The vertex of the quadratic is at 17·fsu/(2·coef), so an area below it is the smaller of the
    // two roots.
    QVERIFY(A > 0 && A < 17 * fsu / (2 * coef));
    QVERIFY(std::fabs(A - 1.5283) < 1e-3);
    QCOMPARE_PROCHE(profondeur, A * 500 / (1.15 * 12 * 14.2));

    // The section carries at most d²·b·fbu/20 = 2462.2 daN·m: beyond, no area.
    double sentinelle = 42;
    // 2500 daN·m is above the 2462.3 bound, so there is no real root; the area keeps its sentinel
    // of 42.
    QVERIFY(!SectionAcierFlexion(2500, 500, 12, 14.2, 20, sentinelle, profondeur));
    QCOMPARE(sentinelle, 42.0);

    double x = 0;
    QVERIFY(RacineQuadratique(1, -3, 2, x));
    QCOMPARE(x, 1.0);
    QVERIFY(!RacineQuadratique(1, -2, 1, x)); // double root: the discriminant is not positive
    QVERIFY(!RacineQuadratique(1, 0, 1, x));

    AiresChapeaux aires;
    // With M0 = 2000, the two areas are those of 0.5·M0 = 1000 and 0.15·M0 = 300 daN·m. The
    // section uses B as its width, Fbup as the concrete strength, Hm as its height and 500 MPa
    // steel.
    QVERIFY(SectionChapeaux(14.2, 12, 20, 2000, aires));
    double Acont = 0, Aend = 0;
    QVERIFY(SectionAcierFlexion(1000, 500, 12, 14.2, 20, Acont, profondeur));
    QVERIFY(SectionAcierFlexion(300, 500, 12, 14.2, 20, Aend, profondeur));
    QCOMPARE(aires.Acont, Acont);
    QCOMPARE(aires.Aend, Aend);
}

void TestCalculJFL::fautesArithmetiquesRefusees()
{
    // Each fault is caught inside its routine: false, and the output untouched.
    double sortie = 42;
    QVERIFY(!RapportAlpha(0, 0, sortie));                            // 0/0
    QVERIFY(!MomentResistantChantier(1, 500, 0, 0, 0, 0.6, sortie)); // 0/0
    QVERIFY(!Fleche(4, 1.2, 0, 150, 1, 100, 8000, 10, sortie));      // inertia zero
    // The props' spacing divides L by r + 1, which is zero for r = −1.
    QVERIFY(!DistanceEtais(-1, 4, sortie));                          // division by zero
    QVERIFY(!CoefficientEtaiement(1, ModeEtaiement::AvecPartDeCharge, 0, 0, 0, 0, 0, 0, sortie));
    // M0 scales with Q, Gt and L², and 1e200² alone overflows a double.
    QVERIFY(!MomentIsostatique(1e300, 1e300, 1e200, 1, sortie));           // overflow
    QVERIFY(!ChargePermanenteTotale(1000, 0, 0, 0, 0, 0, sortie, sortie)); // 0/0
    // A fault whose result is then clamped to a finite value is still a fault.
    QVERIFY(!EffortTranchantReduit(1000, 1000, 100, 0, 0, sortie));
    double A = 42, profondeur = 42;
    // The quadratic coefficient divides by the width, so b = 0 is a division by zero.
    QVERIFY(!SectionAcierFlexion(100, 500, 0, 14.2, 20, A, profondeur)); // zero width
    QCOMPARE(sortie, 42.0);
    QCOMPARE(A, 42.0);

    // A fault in a routine does not leak into the next call.
    QVERIFY(RapportAlpha(150, 330, sortie));
    QCOMPARE(sortie, 0.3125);

    // And a whole row with a zero inertia or absurd loads is rejected.
    ValeursMontage v;
    LigneMontage l = ligneReference();
    l.Im = 0;
    // Im = 0 makes Fleche divide by zero inside the evaluation, so the whole row is rejected
    // rather than evaluated with a non-finite deflection.
    QVERIFY(!EvaluerMontage(cas(4.5, 150, 250, 50, 0, true), l, v));
    QVERIFY(!EvaluerMontage(cas(4.5, 1e305, 1e305, 50, 0, true), ligneReference(), v));
    l = ligneReference();
    l.Alpha = 0;
    l.G1 = l.G2 = 0;
    CasPlancher c = cas(4.5, 0, 0, 50, 0, true);
    QVERIFY(!EvaluerMontage(c, l, v)); // k1: 0/0 with props
}

void TestCalculJFL::evaluationComplete_data()
{
    // Expected values computed apart from this code, from the written-up formulas.
    QTest::addColumn<int>("numero");
    QTest::newRow("étayé une file, sans continuité") << 0;
    QTest::newRow("deux files, polystyrène, jumelées 137, continuité 2 côtés") << 1;
    QTest::newRow("sans étai, continuité d'un côté") << 2;
}

void TestCalculJFL::evaluationComplete()
{
    QFETCH(int, numero);
    struct Attendu {
        int r;
        double G50, Gx, Gt, MraC, a, M0, alpha, ct, Mt, k1, k2, Ms0, Ms, Mbs, MrC, l, MC, ME, V, kh, kE, kc, w, f, fadm,
            Acont, Aend;
        const char *gauche, *droite;
        bool accepte;
    };
    static const Attendu attendus[] = {
        {1,
         50.0,
         100.0,
         380.0,
         1493.8317757009345,
         0.6,
         1348.6499999999999,
         0.3968253968253968,
         1.0,
         1348.6499999999999,
         1.2315584763948497,
         1.25,
         999.8820786111856,
         999.8820786111856,
         816.328125,
         413.1449631449631,
         2.25,
         212.81484375,
         -189.65390625,
         1198.8,
         1.0,
         1.2,
         1.0,
         169.79999999999998,
         0.6489500879979394,
         0.9,
         0.9851559722285432,
         0.2795617688955119,
         "1 HA 6 L=0,90 + 0.15 m",
         "1 HA 6 L=0,90 + 0.15 m",
         true},
        {2,
         40,
         0.0,
         270.0,
         1505.1063829787233,
         0.87,
         2307.8925,
         0.35714285714285715,
         0.6071428571428572,
         1401.2204464285714,
         1.063,
         1.063,
         1777.100715,
         1078.9540055357145,
         1201.63095,
         857.1581578007856,
         2.0,
         180.06750000000002,
         -582.552,
         1538.595,
         0.95,
         0.95,
         0.5285714285714286,
         124.671,
         0.5128716563042222,
         1.1,
         1.2518358798177462,
         0.3657992720603895,
         "2 HA 10 L=3,20 m",
         "2 HA 10 L=3,20 m",
         true},
        {0,
         50.0,
         70.0,
         350.0,
         1521.8181818181818,
         0.65,
         906.75,
         0.3,
         0.8400000000000001,
         761.6700000000001,
         0.0,
         0.0,
         739.7,
         621.3480000000001,
         351.0,
         414.6434885091338,
         4.0,
         703.6500000000001,
         0.0,
         906.75,
         1.0,
         1.2,
         0.808,
         143.0,
         0.2094566544566545,
         0.8,
         0.6445686985280734,
         0.18663082029680853,
         "1 HA 6 L=0,80 + 0.15 m",
         "1 HA 10 L=2,20 m",
         false /* the joist alone cannot take the wet concrete */},
    };
    // As a trace of case 0: Gt = 120 + 110 + 50 + 100 = 380 and M0 = (1.35·380 +
    // 1.5·250)·0.6·4.5²/8 = 1348.65. Likewise V = 888·0.6·4.5/2 = 1198.8, and MC =
    // 1.35·2.25²·230·0.6/8 + 1.5·50·2.25²/4 = 212.81.
    const Attendu &e = attendus[numero];

    CasPlancher c;
    LigneMontage l = ligneReference();
    switch (numero) {
    case 0:
        c = cas(4.5, 150, 250, 50, 0, true);
        break;
    case 1:
        c = cas(6.0, 40, 150, 60, 2, true);
        c.nonPolystyrene = false;
        c.c = 30;
        l.poutrelle = "137";
        l.nbPoutrelle = 2;
        l.Hm = 25;
        l.B = 24;
        l.Im = 12000;
        break;
    default:
        c = cas(4.0, 120, 150, 55, 1, false);
        break;
    }

    ValeursMontage v;
    // Evaluation succeeds even for case 2, whose row fails a check: computing the values and
    // comparing them are separate steps.
    QVERIFY(EvaluerMontage(c, l, v));
    QCOMPARE(v.r, e.r);
    QCOMPARE_PROCHE(v.G50, e.G50);
    QCOMPARE_PROCHE(v.Gx, e.Gx);
    QCOMPARE_PROCHE(v.Gt, e.Gt);
    QCOMPARE_PROCHE(v.MraC, e.MraC);
    QCOMPARE_PROCHE(v.a, e.a);
    QCOMPARE_PROCHE(v.M0, e.M0);
    QCOMPARE_PROCHE(v.alpha, e.alpha);
    QCOMPARE_PROCHE(v.ct, e.ct);
    QCOMPARE_PROCHE(v.Mt, e.Mt);
    QCOMPARE_PROCHE(v.k1, e.k1);
    QCOMPARE_PROCHE(v.k2, e.k2);
    QCOMPARE_PROCHE(v.Ms0, e.Ms0);
    QCOMPARE_PROCHE(v.Ms, e.Ms);
    QCOMPARE_PROCHE(v.Mbs, e.Mbs);
    QCOMPARE_PROCHE(v.MrC, e.MrC);
    QCOMPARE_PROCHE(v.l, e.l);
    QCOMPARE_PROCHE(v.MC, e.MC);
    QCOMPARE_PROCHE(v.ME, e.ME);
    QCOMPARE_PROCHE(v.V, e.V);
    QCOMPARE_PROCHE(v.Vr, e.V); // 50 % support moments never reach M0/2 of difference
    QCOMPARE_PROCHE(v.kh, e.kh);
    QCOMPARE_PROCHE(v.kE, e.kE);
    QCOMPARE_PROCHE(v.kc, e.kc);
    QCOMPARE_PROCHE(v.w, e.w);
    QCOMPARE_PROCHE(v.f, e.f);
    QCOMPARE_PROCHE(v.fadm, e.fadm);
    QCOMPARE_PROCHE(v.Acont, e.Acont);
    QCOMPARE_PROCHE(v.Aend, e.Aend);
    QVERIFY(v.acontDefinie && v.aendDefinie);
    QCOMPARE(QString::fromStdString(v.texteGauche), QString::fromUtf8(e.gauche));
    QCOMPARE(QString::fromStdString(v.texteDroite), QString::fromUtf8(e.droite));
    // Case 2 is unpropped, so l = L = 4 and MC reaches 703.65 against an MrC of 414.6.
    QCOMPARE(VerifierMontage(v, l), e.accepte);

    // The same row evaluated again into used working values gives the same answer.
    ValeursMontage w = v;
    // The copy still holds every value of the first run, so equal results show that evaluation
    // rewrites each field it reads back, instead of building on leftovers.
    QVERIFY(EvaluerMontage(c, l, w));
    QCOMPARE(w.texteGauche, v.texteGauche);
    QCOMPARE(w.f, v.f);
}

void TestCalculJFL::porteeVideOuNulle()
{
    ValeursMontage v;
    CasPlancher c = cas(4.5, 150, 250, 50, 0, true);
    c.textePortee = std::string(1, ' ');
    // A span text made of one space counts as blank, the same as the blank row of filesEtais, so
    // the evaluation fails before any arithmetic.
    QVERIFY(!EvaluerMontage(c, ligneReference(), v));

    // A span reset to zero (after a span over 8 m) evaluates but never passes:
    // nothing deflects, and nothing is allowed to.
    c = cas(0, 150, 250, 50, 0, true);
    c.textePortee = std::string("0,00");
    QVERIFY(EvaluerMontage(c, ligneReference(), v));
    QCOMPARE(v.f, 0.0);
    QCOMPARE(v.fadm, 0.0);
    // The deflection check is strict, so f = fadm = 0 fails it.
    QVERIFY(!VerifierMontage(v, ligneReference()));
}

void TestCalculJFL::comparaisonsStrictes_data()
{
    QTest::addColumn<int>("controle");
    // One row per check, numbered in the order of the switch below.
    for (int i = 1; i <= 8; ++i)
        QTest::newRow(qPrintable(QStringLiteral("contrôle %1 à égalité").arg(i))) << i;
}

void TestCalculJFL::comparaisonsStrictes()
{
    QFETCH(int, controle);
    ValeursMontage v;
    const LigneMontage reference = ligneReference();
    QVERIFY(EvaluerMontage(cas(4.5, 150, 250, 50, 0, true), reference, v));
    // The unchanged reference passes, so any rejection below comes from the one equality each row
    // sets up.
    QVERIFY(VerifierMontage(v, reference));

    // Bring one resistance down (or the deflection up) to exactly the action.
    LigneMontage l = reference;
    ValeursMontage w = v;
    switch (controle) {
    case 1:
        // MraC and MrC are computed from the row rather than read from it, so checks 1 and 4 are
        // reached by editing the working values; the other checks edit a resistance of the row.
        w.MraC = w.Mt;
        break;
    case 2:
        l.Mfl = w.Ms;
        break;
    case 3:
        l.Mb = w.Mbs;
        break;
    case 4:
        w.MrC = w.MC;
        break;
    case 5:
        l.Mr_et = w.ME;
        break;
    case 6:
        l.Vu_mini = w.V;
        break;
    case 7:
        l.Fa = w.Vr;
        break;
    default:
        w.f = w.fadm;
        break;
    }
    QVERIFY(!VerifierMontage(w, l));
}

void TestCalculJFL::chapeauxSansRacine_data()
{
    // With B = 3 cm the rib carries at most 615.6 daN·m over a support: less
    // than 0.5·M0 = 674 daN·m but more than 0.15·M0 = 202 daN·m. With B = 0.8 cm
    // neither area exists.
    QTest::addColumn<double>("B");
    // With d = 17 for Hm = 20, the bound is 17²·B·14.2/20: for B = 3 it is 615.6 and for B = 0.8
    // it is 164.1. With M0 = 1348.65, the moment over a continuous support is 674.3 and over an
    // end support 202.3.
    QTest::addColumn<int>("cont");
    QTest::addColumn<bool>("evalue");
    QTest::newRow("continue absente, non montrée") << 3.0 << 0 << true;
    QTest::newRow("continue absente, montrée à droite") << 3.0 << 1 << false;
    QTest::newRow("continue absente, montrée des deux côtés") << 3.0 << 2 << false;
    QTest::newRow("rive absente") << 0.8 << 0 << false;
}

void TestCalculJFL::chapeauxSansRacine()
{
    QFETCH(double, B);
    QFETCH(int, cont);
    QFETCH(bool, evalue);
    LigneMontage l = ligneReference();
    l.B = B;
    ValeursMontage v;
    CasPlancher c = cas(4.5, 150, 250, 50, 0, true);
    c.cont = cont; // the support moments stay those of no continuity: only the texts change
    // Evaluation fails only when an undefined area would be shown. With cont 0 both texts use
    // Aend, so a missing Acont is tolerated.
    QCOMPARE(EvaluerMontage(c, l, v), evalue);
    QVERIFY(!v.acontDefinie);
    if (evalue) {
        QVERIFY(v.aendDefinie);
        // With L/5 = 0.90, Aend = 0.30 cm² lies above the 0.28 limit of HA 6, so it gets one HA 8.
        QCOMPARE(v.texteGauche, std::string("1 HA 8 L=0,90 + 0.15 m")); // Aend = 0.30 cm²
        QCOMPARE(v.texteGauche, v.texteDroite);
    }
}

void TestCalculJFL::effortTranchantGeneral()
{
    // Support moments differing by more than M0/2 add ΔM/L to the shear, and the
    // reduced shear takes off the larger support moment over 0.9·D, floored at V/2.
    const double Gt = 400, Q = 200, a = 0.6, L = 5, M0 = 2000, D = 20;
    // V0 = (540 + 300)·0.6·5/2 = 1260 daN.
    const double V0 = (1.35 * Gt + 1.5 * Q) * a * L / 2;
    double V = 0, Vr = 0;
    // pL = 100 and pR = 0 give ΔM = 2000, which is more than M0/2 = 1000, so V = 2000/5 + 1260 =
    // 1660.
    QVERIFY(EffortTranchant(Gt, Q, a, L, M0, 100, 0, V));
    QCOMPARE_PROCHE(V, 2000.0 / L + V0);
    // The reduced shear is 1660 − 2000/(0.9·20) = 1660 − 111.1 = 1548.9, which stays above V/2 =
    // 830.
    QVERIFY(EffortTranchantReduit(V, M0, 100, 0, D, Vr));
    QCOMPARE_PROCHE(Vr, V - 2000.0 / (0.9 * D));
    QVERIFY(EffortTranchantReduit(V, M0, 100, 0, 1, Vr)); // 1660 - 2222 would be negative
    QCOMPARE_PROCHE(Vr, V / 2);
    // Equal support moments give ΔM = 0, so the shear is V0 alone.
    QVERIFY(EffortTranchant(Gt, Q, a, L, M0, 50, 50, V));
    QCOMPARE_PROCHE(V, V0);
}

// The engine is plain C++, so the tests run without a QApplication.
QTEST_APPLESS_MAIN(TestCalculJFL)
#include "tst_calculjfl.moc"
