// Slab engine: formulas against values worked out by hand, the creep and
// allowable-deflection branches, arithmetic faults, the acceptance test and the
// catalogue walk.
#include "UCalculDA.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cmath>

using namespace tavo::dalle;

namespace {

// A hollow-core row with plausible values; resistances high enough to pass.
CaractDA ligneType(double epTable = 0.0)
{
    // The resistances are all 1e6, so in most tests only the type, the topping or the deflections
    // can refuse this row.
    CaractDA l;
    l.Num_Ordre = 1;
    l.Type = "DA 20-7";
    l.G1 = 270;
    // The topping adds 25 per cm to G2: a 5 cm topping gives G2 = 135.
    l.G2 = epTable == 0.0 ? 10 : 10 + 25 * epTable;
    l.AlphaI = 1.3;
    l.AlphaE = 2.5;
    l.MuR = l.MeR = l.MraRs = l.MraRe = l.MraRi = l.MfrR = l.MqpR = l.MpR = 1e6;
    l.Vu2 = l.Vu3 = 1e6;
    l.Evd = 13000;
    l.Id = 55000;
    l.Evm = 13000;
    l.Im = 120000;
    l.Fe = 50000;
    l.M = 12000;
    l.Ep_Table = epTable;
    return l;
}

DonneesDalle donnees(double L, double G, double Q, double psi1, double psi2, double et, double kf)
{
    DonneesDalle d;
    d.Portee = L;
    d.G = G;
    d.Q = Q;
    d.Psi1 = psi1;
    d.Psi2 = psi2;
    d.EpTable = et;
    d.Kf = kf;
    return d;
}

bool proches(double a, double b)
{
    // Relative tolerance of 1e-12, taken as absolute for magnitudes below 1.
    return std::abs(a - b) <= 1e-12 * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}

} // namespace

// Each slot checks the engine with no database: rows are built by ligneType and inputs by donnees.
class TstUCalculDA : public QObject {
    Q_OBJECT

private slots:
    void formules_data();
    void formules();
    void coefficientsDifferes_data();
    void coefficientsDifferes();
    void flecheAdmissible_data();
    void flecheAdmissible();
    void defautsArithmetiques_data();
    void defautsArithmetiques();
    void arretAuPremierEchec();
    void egaliteRefusee_data();
    void egaliteRefusee();
    void filtreEtTable();
    void largeur();
    void recherche();
    void debit();
};

void TstUCalculDA::formules_data()
{
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("G");
    QTest::addColumn<double>("Q");
    QTest::addColumn<double>("psi1");
    QTest::addColumn<double>("psi2");
    QTest::addColumn<double>("et");
    QTest::addColumn<double>("kf");
    // Expected: Mu Me MraS MraE MraI Mfr Mqp Mp Vu f1 f2 fadm, computed apart.
    QTest::addColumn<QList<double>>("attendu");

    // Check of the first value: 51.84 x 1.2 x (1.35 x 430 + 1.5 x 250) / 8 = 7429.968; fadm = 0.72
    // + 0.5 = 1.22 cm, that is 0.0122.
    QTest::newRow("sans table, 7.20 m") << 7.2 << 1.2 << 150.0 << 250.0 << 0.75 << 0.65 << 0.0 << 1.0
                                        << QList<double>{7429.968,
                                                         3001.536,
                                                         3110.4,
                                                         8553.6,
                                                         5940.864,
                                                         8067.6,
                                                         7873.2,
                                                         6609.6,
                                                         4127.76,
                                                         0.004893986013986014,
                                                         0.0016162425383489843,
                                                         0.0122};
    // Same inputs with a 5 cm topping: G2 rises to 135, so Mu, Me and the stress moments rise,
    // MraS stays 3110.4 and f1 uses the topped stiffness.
    QTest::newRow("table de 5, 7.20 m") << 7.2 << 1.2 << 150.0 << 250.0 << 0.75 << 0.65 << 5.0 << 1.0
                                        << QList<double>{8742.168,
                                                         4556.736,
                                                         3110.4,
                                                         10983.6,
                                                         7204.464,
                                                         10497.6,
                                                         10303.2,
                                                         9039.6,
                                                         4856.76,
                                                         0.0020187692307692307,
                                                         0.006640583320717396,
                                                         0.0122};
    // Here (50 + 270 + 135 + 0.8 x 400) / 4 = 193.75 > 50, so k1 = k0 and k2 = 1; the expected f2
    // is negative, the Fe term outweighing the loads, and fadm = 2 x 0.9 / 100 = 0.018.
    QTest::newRow("largeur 0.60, contreflèche, non fragile")
        << 4.5 << 0.6 << 50.0 << 400.0 << 0.9 << 0.8 << 5.0 << 2.0
        << QList<double>{1844.1421875,          889.9875,    683.4375,    2221.171875, 1483.059375,
                         2160.421875,           2099.671875, 1613.671875, 1639.2375,   0.0002464317908653846,
                         -0.002336864382325706, 0.018};
}

void TstUCalculDA::formules()
{
    QFETCH(double, L);
    QFETCH(double, b);
    QFETCH(double, G);
    QFETCH(double, Q);
    QFETCH(double, psi1);
    QFETCH(double, psi2);
    QFETCH(double, et);
    QFETCH(double, kf);
    QFETCH(QList<double>, attendu);

    // The row is built for the same topping as the input, so the topping branch of each formula
    // matches its expected values.
    const CaractDA l = ligneType(et);
    const DonneesDalle d = donnees(L, G, Q, psi1, psi2, et, kf);
    ValeursDalle v;
    QVERIFY(EffectuerLesCalculs(d, l, b, v));
    const double obtenu[] = {v.Mu, v.Me, v.MraS, v.MraE, v.MraI, v.Mfr, v.Mqp, v.Mp, v.Vu, v.f1, v.f2, v.fadm};
    const char *noms[] = {"Mu", "Me", "MraS", "MraE", "MraI", "Mfr", "Mqp", "Mp", "Vu", "f1", "f2", "fadm"};
    // On a mismatch the message names the value and prints both numbers with 17 significant
    // digits.
    for (int i = 0; i < 12; ++i)
        QVERIFY2(
            proches(obtenu[i], attendu[i]),
            qPrintable(
                QString("%1 = %2, attendu %3").arg(noms[i]).arg(obtenu[i], 0, 'g', 17).arg(attendu[i], 0, 'g', 17)));
}

void TstUCalculDA::coefficientsDifferes_data()
{
    QTest::addColumn<double>("G");
    QTest::addColumn<double>("G1");
    QTest::addColumn<double>("G2");
    QTest::addColumn<double>("psi2");
    QTest::addColumn<double>("Q");
    QTest::addColumn<bool>("quartSuperieur");

    // (100 + 200 + 50 + 0.5 x 100) / 4 = 100 exactly: equality takes the second pair.
    QTest::newRow("quart égal à G") << 100.0 << 200.0 << 50.0 << 0.5 << 100.0 << false;
    // (100 + 200 + 50 + 50.5) / 4 = 100.125, just above G = 100.
    QTest::newRow("quart juste au-dessus") << 100.0 << 200.0 << 50.0 << 0.5 << 101.0 << true;
    // (50 + 270 + 10 + 162.5) / 4 = 123.125 > 50.
    QTest::newRow("charges permanentes faibles") << 50.0 << 270.0 << 10.0 << 0.65 << 250.0 << true;
    // (300 + 270 + 10 + 37.5) / 4 = 154.375, below G = 300.
    QTest::newRow("charges permanentes fortes") << 300.0 << 270.0 << 10.0 << 0.25 << 150.0 << false;
}

void TstUCalculDA::coefficientsDifferes()
{
    QFETCH(double, G);
    QFETCH(double, G1);
    QFETCH(double, G2);
    QFETCH(double, psi2);
    QFETCH(double, Q);
    QFETCH(bool, quartSuperieur);

    double k0, k1, k2;
    CoefficientsDifferes(G, G1, G2, psi2, Q, k0, k1, k2);
    // k0 is the same in every row of data.
    QVERIFY(std::abs(k0 - 0.9757138394) < 1e-10);
    if (quartSuperieur) {
        QCOMPARE(k1, k0);
        QCOMPARE(k2, 1.0);
    } else {
        // 1.3 x k0 and (k0 + 1) / 3.
        QVERIFY(std::abs(k1 - 1.2684279912) < 1e-10);
        QVERIFY(std::abs(k2 - 0.6585712798) < 1e-10);
    }

    // The engine recomputes them on each row: a heavier self-weight flips the pair.
    ValeursDalle v;
    CaractDA l = ligneType();
    l.G1 = G1;
    l.G2 = G2;
    // Exact comparison is expected: the engine calls CoefficientsDifferes with the same inputs as
    // the direct call above.
    QVERIFY(EffectuerLesCalculs(donnees(6, G, Q, 1, psi2, 0, 1), l, 1.2, v));
    QCOMPARE(v.k1, k1);
    QCOMPARE(v.k2, k2);
}

void TstUCalculDA::flecheAdmissible_data()
{
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("kf");
    QTest::addColumn<double>("fadm");
    // 5 m is not above 5, so it takes L / 5: 5 / 5 / 100 = 0.01.
    QTest::newRow("5 m, L/500") << 5.0 << 1.0 << 0.01;
    QTest::newRow("5 m non fragile") << 5.0 << 2.0 << 0.02;
    QTest::newRow("6 m, 0.5 cm + L/1000") << 6.0 << 1.0 << 0.011;
    QTest::newRow("6 m non fragile") << 6.0 << 2.0 << 0.022;
    QTest::newRow("3 m") << 3.0 << 1.0 << 0.006;
    // Just above 5 m the other formula applies: (0.501 + 0.5) / 100 = 0.01001, close to the 0.01
    // at 5 m.
    QTest::newRow("5.01 m") << 5.01 << 1.0 << 0.01001;
}

void TstUCalculDA::flecheAdmissible()
{
    QFETCH(double, L);
    QFETCH(double, kf);
    QFETCH(double, fadm);
    // Start value that a silent skip of the assignment would leave visible.
    double f = -1;
    QVERIFY(CalculFlecheAdmissible(L, kf, f));
    QVERIFY2(std::abs(f - fadm) < 1e-15, qPrintable(QString::number(f, 'g', 17)));
}

void TstUCalculDA::defautsArithmetiques_data()
{
    QTest::addColumn<QString>("champ");
    QTest::addColumn<double>("et");
    QTest::addColumn<bool>("reussit");

    // Evd and Id enter the bare-slab stiffness used with and without topping, so zeroing either
    // refuses the row in both cases.
    QTest::newRow("Evd nul sans table") << "Evd" << 0.0 << false;
    QTest::newRow("Id nul sans table") << "Id" << 0.0 << false;
    QTest::newRow("Evd nul avec table") << "Evd" << 5.0 << false;
    QTest::newRow("Id nul avec table") << "Id" << 5.0 << false;
    // Without topping Evm and Im are never read, so the row still computes.
    QTest::newRow("Evm nul sans table") << "Evm" << 0.0 << true;
    QTest::newRow("Im nul sans table") << "Im" << 0.0 << true;
    QTest::newRow("Evm nul avec table") << "Evm" << 7.0 << false;
    QTest::newRow("Im nul avec table") << "Im" << 7.0 << false;
    // Both zero makes R = 0/0 in the long-term deflection.
    QTest::newRow("Im et Id nuls avec table") << "Im+Id" << 7.0 << false;
}

void TstUCalculDA::defautsArithmetiques()
{
    QFETCH(QString, champ);
    QFETCH(double, et);
    QFETCH(bool, reussit);

    CaractDA l = ligneType(et);
    if (champ == "Evd")
        l.Evd = 0;
    if (champ == "Id")
        l.Id = 0;
    if (champ == "Evm")
        l.Evm = 0;
    if (champ == "Im")
        l.Im = 0;
    if (champ == "Im+Id")
        l.Im = l.Id = 0;
    ValeursDalle v;
    QCOMPARE(EffectuerLesCalculs(donnees(7.2, 150, 250, 0.75, 0.65, et, 1), l, 1.2, v), reussit);

    // An overflow is a fault too, and the output keeps its previous value.
    double Mu = -1;
    // 1e300 squared exceeds the double range, so the moment cannot be stored.
    QVERIFY(!CalculMu(1e300, 1.2, 250, 150, 270, 10, Mu));
    QCOMPARE(Mu, -1.0);
}

void TstUCalculDA::arretAuPremierEchec()
{
    // Id = 0 without topping: the service deflection fails, so the shear that
    // comes last is never computed.
    CaractDA l = ligneType();
    l.Id = 0;
    ValeursDalle v;
    v.Vu = -7;
    v.f2 = -7;
    // Id = 0 makes f1 refuse; the moments before it are computed, f2 and Vu after it keep their
    // start values.
    QVERIFY(!EffectuerLesCalculs(donnees(7.2, 150, 250, 0.75, 0.65, 0, 1), l, 1.2, v));
    QVERIFY(v.Mp > 0);
    QCOMPARE(v.f2, -7.0);
    QCOMPARE(v.Vu, -7.0);
}

void TstUCalculDA::egaliteRefusee_data()
{
    QTest::addColumn<int>("indice");
    const char *noms[]
        = {"MuR", "MeR", "MraRs", "MraRe", "MraRi", "MfrR", "MqpR", "MpR", "Vu2", "Vu3", "fadm = f1", "fadm = f2"};
    for (int i = 0; i < 12; ++i)
        QTest::newRow(noms[i]) << i;
}

void TstUCalculDA::egaliteRefusee()
{
    QFETCH(int, indice);
    const DonneesDalle d = donnees(7.2, 150, 250, 0.75, 0.65, 0, 1);
    CaractDA l = ligneType();
    ValeursDalle v;
    QVERIFY(EffectuerLesCalculs(d, l, 1.2, v));
    // The row must pass as built, so that the single equality set below is the only cause of
    // refusal.
    QVERIFY(VoirSiLaDalleEstBonne(d, l, v, Famille::DallesAlveolees));

    switch (indice) {
    case 0:
        l.MuR = v.Mu;
        break;
    case 1:
        l.MeR = v.Me;
        break;
    case 2:
        l.MraRs = v.MraS;
        break;
    case 3:
        l.MraRe = v.MraE;
        break;
    case 4:
        l.MraRi = v.MraI;
        break;
    case 5:
        l.MfrR = v.Mfr;
        break;
    case 6:
        l.MqpR = v.Mqp;
        break;
    case 7:
        l.MpR = v.Mp;
        break;
    case 8:
        l.Vu2 = v.Vu;
        break;
    case 9:
        l.Vu3 = v.Vu;
        break;
    case 10:
        // The last two cases move the computed deflection up to fadm rather than a resistance down
        // to an action.
        v.f1 = v.fadm;
        break;
    case 11:
        v.f2 = v.fadm;
        break;
    }
    QVERIFY(!VoirSiLaDalleEstBonne(d, l, v, Famille::DallesAlveolees));
}

void TstUCalculDA::filtreEtTable()
{
    const DonneesDalle sans = donnees(6, 150, 250, 0.75, 0.65, 0, 1);
    ValeursDalle v;
    CaractDA l = ligneType();
    QVERIFY(EffectuerLesCalculs(sans, l, 1.2, v));
    QVERIFY(VoirSiLaDalleEstBonne(sans, l, v, Famille::DallesAlveolees));
    QVERIFY(!VoirSiLaDalleEstBonne(sans, l, v, Famille::Portanes));

    // The marker is a plain case-sensitive substring, anywhere in the designation.
    for (const char *type : {"PN 16-4", "DAPN", "xPNx"}) {
        l.Type = type;
        // Rows with the marker are refused for the hollow-core tool and accepted for the wide-slab
        // tool.
        QVERIFY2(!VoirSiLaDalleEstBonne(sans, l, v, Famille::DallesAlveolees), type);
        QVERIFY2(VoirSiLaDalleEstBonne(sans, l, v, Famille::Portanes), type);
    }
    l.Type = "pn 16-4";
    QVERIFY(VoirSiLaDalleEstBonne(sans, l, v, Famille::DallesAlveolees));
    QVERIFY(!VoirSiLaDalleEstBonne(sans, l, v, Famille::Portanes));

    // The topping must match exactly, whatever the resistances.
    l = ligneType(5);
    const DonneesDalle avec7 = donnees(6, 150, 250, 0.75, 0.65, 7, 1);
    QVERIFY(EffectuerLesCalculs(avec7, l, 1.2, v));
    // A row made for 5 cm is refused for an input of 7 cm and for one without topping, though its
    // resistances pass.
    QVERIFY(!VoirSiLaDalleEstBonne(avec7, l, v, Famille::DallesAlveolees));
    QVERIFY(!VoirSiLaDalleEstBonne(sans, l, v, Famille::DallesAlveolees));
    // Only the row's topping changes; v keeps the values computed for the 7 cm input.
    l.Ep_Table = 7;
    QVERIFY(VoirSiLaDalleEstBonne(avec7, l, v, Famille::DallesAlveolees));
}

void TstUCalculDA::largeur()
{
    // Both values cover the two branches of the deflection formulas.
    for (double et : {0.0, 5.0}) {
        const DonneesDalle d = donnees(6.3, 120, 300, 0.75, 0.65, et, 1);
        CaractDA l = ligneType(et);
        ValeursDalle v12, v06;
        QVERIFY(EffectuerLesCalculs(d, l, LargeurDe(Famille::DallesAlveolees), v12));
        QVERIFY(EffectuerLesCalculs(d, l, LargeurDe(Famille::Portanes), v06));
        for (auto [a, b] : {std::pair{v12.Mu, v06.Mu},
                            {v12.Me, v06.Me},
                            {v12.MraS, v06.MraS},
                            {v12.MraE, v06.MraE},
                            {v12.MraI, v06.MraI},
                            {v12.Mfr, v06.Mfr},
                            {v12.Mqp, v06.Mqp},
                            {v12.Mp, v06.Mp},
                            {v12.Vu, v06.Vu},
                            {v12.f1, v06.f1}})
            QVERIFY(proches(a, 2 * b));
        // fadm depends only on L and Kf.
        QCOMPARE(v12.fadm, v06.fadm);

        // Fe and M do not scale with the width: with both at zero f2 doubles,
        // and with them the difference is exactly the load part.
        l.Fe = 0;
        l.M = 0;
        ValeursDalle c12, c06;
        QVERIFY(EffectuerLesCalculs(d, l, 1.2, c12));
        QVERIFY(EffectuerLesCalculs(d, l, 0.6, c06));
        QVERIFY(proches(c12.f2, 2 * c06.f2));
        QVERIFY(proches(v12.f2 - v06.f2, c12.f2 - c06.f2));
    }
}

void TstUCalculDA::recherche()
{
    const DonneesDalle d = donnees(7.2, 150, 250, 0.75, 0.65, 0, 1);
    std::vector<CaractDA> lignes;
    CaractDA faible = ligneType();
    faible.Num_Ordre = 1;
    faible.MuR = 10; // too weak
    CaractDA defaut = ligneType();
    defaut.Num_Ordre = 2;
    defaut.Id = 0; // arithmetic fault: skipped silently
    defaut.MuR = 1e9;
    CaractDA portane = ligneType();
    portane.Num_Ordre = 3;
    portane.Type = "PN 20-5";
    CaractDA autreTable = ligneType(5);
    autreTable.Num_Ordre = 4;
    CaractDA bonne = ligneType();
    bonne.Num_Ordre = 5;
    bonne.Type = "DA 25-8";
    CaractDA suivante = ligneType();
    suivante.Num_Ordre = 6;
    lignes = {faible, defaut, portane, autreTable, bonne, suivante};

    ValeursDalle v;
    std::vector<std::size_t> vus;
    // The callback records each index it is given.
    const long i = RechercherLaDalle(d, lignes, Famille::DallesAlveolees, v, [&](std::size_t k) { vus.push_back(k); });
    QCOMPARE(i, 4L);
    QCOMPARE(lignes[i].Type, std::string("DA 25-8"));
    // The rows after the solution are not reached.
    QCOMPARE(vus, (std::vector<std::size_t>{1, 2, 3, 4}));
    ValeursDalle attendu;
    QVERIFY(EffectuerLesCalculs(d, bonne, 1.2, attendu));
    QCOMPARE(v.Mu, attendu.Mu);
    QCOMPARE(v.f2, attendu.f2);

    // For the wide-slab tool only the PN row passes the type filter, and it is at index 2.
    QCOMPARE(RechercherLaDalle(d, lignes, Famille::Portanes, v), 2L);
    lignes.erase(lignes.begin() + 2);
    ValeursDalle inchange;
    inchange.Mu = -3;
    // With the PN row removed no row matches, and v keeps its start value.
    QCOMPARE(RechercherLaDalle(d, lignes, Famille::Portanes, inchange), -1L);
    QCOMPARE(inchange.Mu, -3.0);
    // An empty catalogue gives -1 at once.
    QCOMPARE(RechercherLaDalle(d, {}, Famille::DallesAlveolees, v), -1L);
}

void TstUCalculDA::debit()
{
    // 10 000 rows, none of which passes, so that every row is fully checked.
    std::vector<CaractDA> lignes(10000, ligneType());
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        lignes[i].Num_Ordre = int(i + 1);
        // MpR of 1 to 7 lies far below Mp, so each row runs all ten computations and is refused by
        // the acceptance test.
        lignes[i].MpR = 1.0 + double(i % 7);
    }
    const DonneesDalle d = donnees(7.2, 150, 250, 0.75, 0.65, 0, 1);
    ValeursDalle v;
    QElapsedTimer chrono;
    chrono.start();
    int tours = 0;
    // Runs at least 300 ms and at least 20 searches, so the rate rests on many rows.
    while (chrono.elapsed() < 300 || tours < 20) {
        QCOMPARE(RechercherLaDalle(d, lignes, Famille::DallesAlveolees, v), -1L);
        ++tours;
    }
    const double secondes = chrono.nsecsElapsed() / 1e9;
    // Rows checked per second over all the searches.
    const double parSeconde = tours * double(lignes.size()) / secondes;
    qInfo("%.1f millions de lignes par seconde, %.2f ms pour 10 000 lignes", parSeconde / 1e6, 1000 * secondes / tours);
    // The speed promise is checked by the benchmark run (ctest -L bench), alone
    // on the machine: timings taken among the other tests would mean nothing.
    if (qEnvironmentVariableIsSet("TAVO_BANC_ESSAI"))
        QVERIFY2(parSeconde >= 2e6, qPrintable(QString::number(parSeconde)));
}

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TstUCalculDA)
#include "tst_calculda.moc"
