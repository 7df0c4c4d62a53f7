// Formulas, checks and thickness search of the prédalle floor.
// Expected values were worked out independently of this code.

#include <QtTest>

#include "UCalculPred.h"

#include <cmath>
#include <limits>

using namespace tavo::predalle;

namespace {
// Exercises the prédalle calculation routines with no window and no application object. It covers
// each formula on hand-worked cases, the failure flags of the arithmetic, checks that admit exact
// equality, the deflection limit, continuity coefficients, shoring line counts and the thickness
// search with its three outcomes. Every case builds its ValeursPred through valeurs(). The
// Verifier routines and RechercherEpaisseur fill that structure in place, and the test reads its
// results back from it. proche() allows a relative error of 1e-9 of |b>|, or an absolute 1e-9 when
// |b| is below 1.
bool proche(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}
// AffecterContinuite runs here so that a1 and a2 match Continuite before any check reads them;
// every other field keeps ValeursPred's default.
ValeursPred valeurs(double h, double G, double Q, double L, int continuite)
{
    ValeursPred v;
    v.h = h;
    v.G = G;
    v.Q = Q;
    v.L = L;
    v.Continuite = continuite;
    AffecterContinuite(v);
    return v;
}
} // namespace

// Each *_data slot supplies the rows for the slot of the same name, which QtTest runs once per
// row.
class TestCalculPred : public QObject {
    Q_OBJECT
private slots:
    void formules_data();
    void formules();
    void defautsArithmetiques();
    void egaliteAdmise_data();
    void egaliteAdmise();
    void limiteFleche_data();
    void limiteFleche();
    void continuite_data();
    void continuite();
    void filesEtaiement_data();
    void filesEtaiement();
    void recherche_data();
    void recherche();
    void valeursDeLEpaisseurTrouvee();
};

// The expected values fit alpha = Q / (24h + G + Q), e.g. 250 / (288 + 150 + 250) = 250/688 at 12
// cm. They also fit Mr = 840h − 3668 (6412 at 12 cm, 1372 at 6 cm) and Vr = 3500h / 12 (1750 at 6
// cm).
void TestCalculPred::formules_data()
{
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("G");
    QTest::addColumn<double>("Q");
    QTest::addColumn<double>("L");
    QTest::addColumn<int>("continuite");
    QTest::addColumn<double>("M0");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<double>("Mt");
    QTest::addColumn<double>("Mr");
    QTest::addColumn<double>("Vu");
    QTest::addColumn<double>("Vr");
    QTest::addColumn<double>("f");

    // Worked by hand: M0 = 6.2² (1.5 (288 + 150) + 500) / 8, w = 3 daN/cm, EI = 1.3824e10.
    QTest::newRow("12 cm, sans continuité")
        << 12.0 << 150.0 << 250.0 << 6.2 << 0 << 5559.385 << 250.0 / 688.0 << 5559.385 << 6412.0 << 2287.8 << 3500.0
        << 384400.0 / 1.3824e10 * 116945.0;
    // One side: Mt = M0 (0.75 + 0.3 alpha); both sides: Mt = M0 (0.5 + 0.3 alpha).
    QTest::newRow("17 cm, d'un côté") << 17.0 << 150.0 << 250.0 << 6.2 << 1 << 6424.285000000001 << 0.3094059405940594
                                      << 5414.527332920792 << 10612.0 << 2659.8 << 4958.333333333334
                                      << 1.111334120881557;
    // Worked: M0 = 6.2² × (1.5 × (360 + 150) + 500) / 8 = 38.44 × 1265 / 8 = 6078.325, then Mt =
    // 6078.325 × (0.5 + 0.3 × 0.3289) ≈ 3639.
    QTest::newRow("15 cm, des deux côtés")
        << 15.0 << 150.0 << 250.0 << 6.2 << 2 << 6078.325000000001 << 0.32894736842105265 << 3638.9972039473682
        << 8932.0 << 2511.0 << 4375.0 << 0.9464549933723198;
    // alpha = 20/1000 is raised to 0.16 in the span moment, not in the deflection factor.
    QTest::newRow("alpha plancher 0.16") << 20.0 << 500.0 << 20.0 << 6.0 << 1 << 6795.0 << 0.16
                                         << 6795.0 * (0.75 + 0.3 * 0.16) << 13132.0 << 3012.0 << 5833.333333333334
                                         << 0.9229518000000002;
    // h = 6 cancels the 300 (h - 6) term; h < 5 turns the camber term negative.
    // Worked by hand for 6 cm: w = 2.28 daN/cm, EI = 1.728e9, f = 90000 / 1.728e9 x (21375 + 0 - 3000).
    QTest::newRow("6 cm") << 6.0 << 150.0 << 250.0 << 3.0 << 0 << 1058.625 << 250.0 / 544.0 << 1058.625 << 1372.0
                          << 891.0 << 1750.0 << 0.95703125;
    // At 4 cm the expected Mr is −308, so the formulas are expected to give a negative resistance
    // rather than stop at zero.
    QTest::newRow("4 cm") << 4.0 << 150.0 << 250.0 << 3.0 << 0 << 977.625 << 250.0 / 496.0 << 977.625 << -308.0 << 819.0
                          << 1166.6666666666667 << 2.8450195312499997;
}

void TestCalculPred::formules()
{
    QFETCH(double, h);
    QFETCH(double, G);
    QFETCH(double, Q);
    QFETCH(double, L);
    QFETCH(int, continuite);
    QFETCH(double, M0);
    QFETCH(double, alpha);
    QFETCH(double, Mt);
    QFETCH(double, Mr);
    QFETCH(double, Vu);
    QFETCH(double, Vr);
    QFETCH(double, f);

    // The three checks run only for the values they leave in v; their pass or fail results are not
    // looked at in this slot.
    ValeursPred v = valeurs(h, G, Q, L, continuite);
    VerifierFlexion(v);
    VerifierEffortTranchant(v);
    VerifierFleche(v);
    // On failure the actual value prints to 17 significant digits, enough to tell any two doubles
    // apart.
    QVERIFY2(proche(v.M0, M0), qPrintable(QString::number(v.M0, 'g', 17)));
    QVERIFY2(proche(v.Alpha, alpha), qPrintable(QString::number(v.Alpha, 'g', 17)));
    QVERIFY2(proche(v.Mt, Mt), qPrintable(QString::number(v.Mt, 'g', 17)));
    QVERIFY2(proche(v.Mr, Mr), qPrintable(QString::number(v.Mr, 'g', 17)));
    QVERIFY2(proche(v.Vu, Vu), qPrintable(QString::number(v.Vu, 'g', 17)));
    QVERIFY2(proche(v.Vr, Vr), qPrintable(QString::number(v.Vr, 'g', 17)));
    QVERIFY2(proche(v.f, f), qPrintable(QString::number(v.f, 'g', 17)));
}

// Each Calcul routine returns false when its arithmetic gives no finite result, and it leaves its
// value in r when it succeeds.
void TestCalculPred::defautsArithmetiques()
{
    double r = 0;
    // No load and no thickness: the share of imposed load is 0/0.
    QVERIFY(!CalculAlpha(0, 0, 0, r));
    // No thickness: no stiffness.
    QVERIFY(!CalculFleche(0, 0, 0, ConstanteF, 0, 150, 250, 6, r));
    QVERIFY(!CalculFleche(1, 0.5, 0, ConstanteF, 0, 0, 0, 6, r));
    // L = 1e200 squares to 1e400, which overflows a double to infinity, so M0 cannot be formed.
    QVERIFY(!CalculM0(12, 150, 250, 1e200, r));
    QVERIFY(!CalculEffortTranchant(12, 150, 250, std::numeric_limits<double>::infinity(), r));
    // A fault does not stick to the next routine.
    QVERIFY(CalculM0(12, 150, 250, 6.2, r));
    QCOMPARE(r, 5559.385);

    // A check whose formulas fail does not pass, even where the comparison alone would.
    ValeursPred v = valeurs(0, 0, 0, 6, 0);
    QVERIFY(!VerifierFlexion(v));
    v = valeurs(0, 150, 250, 6, 0);
    QVERIFY(!VerifierFleche(v));
    // A span of 1e200 makes all three checks fail through their formulas, not through their
    // comparisons.
    v = valeurs(12, 150, 250, 1e200, 0);
    QVERIFY(!VerifierFlexion(v));
    QVERIFY(!VerifierEffortTranchant(v));
    QVERIFY(!VerifierFleche(v));
}

void TestCalculPred::egaliteAdmise_data()
{
    // verification selects the check: 0 for bending, 1 for shear, any other value for deflection,
    // as in the switches of egaliteAdmise.
    QTest::addColumn<int>("verification");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("G");
    QTest::addColumn<double>("L");

    // Loads chosen so that the action equals the resistance to the last bit (Q = 0).
    QTest::newRow("Mt = Mr") << 0 << 12.0 << 8261.333333333334 << 2.0;
    QTest::newRow("Vu = Vr") << 1 << 12.0 << 1112.0 << 5.0;
    // L = 4 m falls in the L/500 branch, so the deflection has to reach exactly 0.8.
    QTest::newRow("f = limite") << 2 << 10.0 << 223.28089887640456 << 4.0;
}

void TestCalculPred::egaliteAdmise()
{
    QFETCH(int, verification);
    QFETCH(double, h);
    QFETCH(double, G);
    QFETCH(double, L);

    // The lambda rebuilds v from scratch for a given G, with Q = 0 and no continuity, so the
    // passing run and the failing run share every other input.
    auto verifier = [&](double g, ValeursPred &v) {
        v = valeurs(h, g, 0.0, L, 0);
        switch (verification) {
        case 0:
            return VerifierFlexion(v);
        case 1:
            return VerifierEffortTranchant(v);
        default:
            return VerifierFleche(v);
        }
    };
    ValeursPred v;
    // Passing at exact equality shows that each check admits equality between the action and the
    // limit.
    QVERIFY(verifier(G, v));
    switch (verification) {
    case 0:
        QCOMPARE(v.Mt, v.Mr);
        break;
    case 1:
        QCOMPARE(v.Vu, v.Vr);
        break;
    default:
        QCOMPARE(v.f, LimiteFleche(L));
        break;
    }
    // The smallest extra load makes it fail.
    QVERIFY(!verifier(std::nextafter(G, 1e9), v));
}

void TestCalculPred::limiteFleche_data()
{
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("limite");
    // Both branches give 1.0 at 5 m, so the limit has no jump there; at 8 m the second branch
    // gives 1.3.
    QTest::newRow("3 m: L/500") << 3.0 << 0.6;
    QTest::newRow("5 m: L/500") << 5.0 << 1.0;
    QTest::newRow("5.01 m: 0.5 + L/1000") << 5.01 << 1.001;
    QTest::newRow("8 m") << 8.0 << 1.3;
}

void TestCalculPred::limiteFleche()
{
    QFETCH(double, L);
    QFETCH(double, limite);
    QVERIFY(proche(LimiteFleche(L), limite));
}

void TestCalculPred::continuite_data()
{
    QTest::addColumn<int>("continuite");
    QTest::addColumn<double>("a1");
    QTest::addColumn<double>("a2");
    QTest::newRow("Non") << 0 << 0.0 << 0.0;
    QTest::newRow("D'un coté") << 1 << 0.5 << 0.0;
    QTest::newRow("Des 2 cotés") << 2 << 0.5 << 0.5;
    QTest::newRow("autre valeur: inchangés") << 7 << 0.25 << 0.75;
}

void TestCalculPred::continuite()
{
    QFETCH(int, continuite);
    QFETCH(double, a1);
    QFETCH(double, a2);
    ValeursPred v;
    // a1 and a2 are preset to 0.25 and 0.75, not zeros, so a continuity outside 0..2 can be seen
    // to leave them unchanged.
    v.a1 = 0.25;
    v.a2 = 0.75;
    v.Continuite = continuite;
    AffecterContinuite(v);
    QCOMPARE(v.a1, a1);
    QCOMPARE(v.a2, a2);
}

void TestCalculPred::filesEtaiement_data()
{
    QTest::addColumn<double>("L");
    QTest::addColumn<int>("files");
    // Two lines are expected below 7 m and three from 7 m inclusive; 6.99 m and 7.01 m bracket the
    // switch.
    QTest::newRow("0 m") << 0.0 << 2;
    QTest::newRow("6.99 m") << 6.99 << 2;
    QTest::newRow("7.00 m") << 7.0 << 3;
    QTest::newRow("7.01 m") << 7.01 << 3;
    QTest::newRow("8 m") << 8.0 << 3;
}

void TestCalculPred::filesEtaiement()
{
    QFETCH(double, L);
    QFETCH(int, files);
    QCOMPARE(NombreFilesEtaiement(L), files);
}

void TestCalculPred::recherche_data()
{
    QTest::addColumn<double>("depart");
    QTest::addColumn<double>("G");
    QTest::addColumn<double>("Q");
    QTest::addColumn<double>("L");
    QTest::addColumn<int>("continuite");
    QTest::addColumn<int>("issue");
    QTest::addColumn<double>("h");

    // Outcomes are compared as int because the data column holds a plain int.
    const int trouvee = int(IssueRecherche::Trouvee);
    const int tropEpaisse = int(IssueRecherche::TropEpaisse);
    const int echec = int(IssueRecherche::Echec);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // The search rises in 1 cm steps from the start, e.g. 6.5 leads to 7.5. Continuity needs less:
    // 17 cm on one side and 15 cm on both sides, instead of 19 cm.
    QTest::newRow("6.20 m sans continuité") << 12.0 << 150.0 << 250.0 << 6.2 << 0 << trouvee << 19.0;
    QTest::newRow("6.20 m d'un côté") << 12.0 << 150.0 << 250.0 << 6.2 << 1 << trouvee << 17.0;
    QTest::newRow("6.20 m des deux côtés") << 12.0 << 150.0 << 250.0 << 6.2 << 2 << trouvee << 15.0;
    QTest::newRow("G nul") << 12.0 << 0.0 << 250.0 << 4.0 << 0 << trouvee << 12.0;
    QTest::newRow("départ sous 12 cm") << 10.0 << 150.0 << 250.0 << 3.0 << 0 << trouvee << 10.0;
    QTest::newRow("départ à 0: épaisseur nulle écartée") << 0.0 << 150.0 << 250.0 << 3.0 << 0 << trouvee << 8.0;
    QTest::newRow("départ non entier") << 6.5 << 150.0 << 250.0 << 3.0 << 0 << trouvee << 7.5;
    QTest::newRow("trouvée à 35 cm") << 12.0 << 150.0 << 250.0 << 9.5 << 0 << trouvee << 35.0;
    // At 9.6 m no thickness up to 35 passes, so the search stops with h left at 36.
    QTest::newRow("il faudrait 36 cm") << 12.0 << 150.0 << 250.0 << 9.6 << 0 << tropEpaisse << 36.0;
    QTest::newRow("départ à 36 cm") << 36.0 << 150.0 << 250.0 << 3.0 << 0 << tropEpaisse << 36.0;
    // The checks fail at 12 cm for this span, as defautsArithmetiques shows, yet the search still
    // walks on to 36 instead of giving Echec.
    QTest::newRow("portée démesurée") << 12.0 << 150.0 << 250.0 << 1e200 << 0 << tropEpaisse << 36.0;
    QTest::newRow("départ infini") << inf << 150.0 << 250.0 << 3.0 << 0 << tropEpaisse << inf;
    // Negative and NaN starts give Echec and leave h as it was, while an infinite start counts as
    // too thick.
    QTest::newRow("départ négatif") << -1.0 << 150.0 << 250.0 << 3.0 << 0 << echec << -1.0;
    QTest::newRow("départ très négatif") << -1e300 << 150.0 << 250.0 << 3.0 << 0 << echec << -1e300;
    QTest::newRow("départ pas un nombre") << nan << 150.0 << 250.0 << 3.0 << 0 << echec << nan;
}

// valeurs() puts the start in h; RechercherEpaisseur replaces it with the thickness found, or with
// the one where it stopped.
void TestCalculPred::recherche()
{
    QFETCH(double, depart);
    QFETCH(double, G);
    QFETCH(double, Q);
    QFETCH(double, L);
    QFETCH(int, continuite);
    QFETCH(int, issue);
    QFETCH(double, h);

    ValeursPred v = valeurs(depart, G, Q, L, continuite);
    QCOMPARE(int(RechercherEpaisseur(v)), issue);
    // NaN never equals itself, so QCOMPARE cannot match a NaN expectation; isnan is used instead.
    if (std::isnan(h))
        QVERIFY(std::isnan(v.h));
    else
        QCOMPARE(v.h, h);
}

// Worked: at 19 cm, M0 = 6.2² × (1.5 × (456 + 150) + 500) / 8 = 38.44 × 1409 / 8 = 6770.245 and Mr
// = 840 × 19 − 3668 = 12292. These are the values of 19 cm, not of 18 cm, the last thickness that
// failed.
void TestCalculPred::valeursDeLEpaisseurTrouvee()
{
    // The working values left by the search are those of the thickness found,
    // so that the screen, the sheet and the command line show consistent numbers.
    ValeursPred v = valeurs(12, 150, 250, 6.2, 0);
    QCOMPARE(RechercherEpaisseur(v), IssueRecherche::Trouvee);
    QCOMPARE(v.h, 19.0);
    QVERIFY(proche(v.M0, 6770.245000000001));
    QVERIFY(proche(v.Mr, 12292.0));
    QVERIFY(proche(v.Vu, 2808.6));
    QVERIFY(proche(v.f, 1.0534011517713953));

    // A start at 36 runs no check at all.
    v = valeurs(36, 150, 250, 3, 0);
    QCOMPARE(RechercherEpaisseur(v), IssueRecherche::TropEpaisse);
    QCOMPARE(v.M0, 0.0);
}

// QTEST_APPLESS_MAIN creates no application object; the routines under test need none.
QTEST_APPLESS_MAIN(TestCalculPred)
#include "tst_calculpred.moc"
