// Industrial beam calculation: the design office's worked case over two rows,
// the six floor kinds, the rectangular sections and their service check, the
// strict and non-strict comparisons, the propping and the designation.

#include "AciersChapeau.h"
#include "UCalculPI.h"

#include <QtTest>

using namespace tavo::sommier;

namespace {

PlancherPI plancher(double L, double PP, double G, double Q)
{
    return PlancherPI{true, L, PP, G, Q};
}

LignePoutre ligne(int n, double HA, double HF, double HP, double BP)
{
    return LignePoutre{n, HA, HF, HP, BP};
}

// The worked case: 5.50 m under two floors of 5.00 and 4.00 m, hourdis béton of 20 cm.
CalculPI casDeuxPlanchers()
{
    CalculPI c;
    c.Portee = 5.50;
    c.typePlancher = HourdisBeton;
    c.EpPlancher = 20;
    c.elements.gauche = plancher(5.00, 260, 100, 250);
    c.elements.droite = plancher(4.00, 260, 100, 250);
    return c;
}

// Only a linear load, no associated floor.
CalculPI casLineaire(double L, double G, double Q, int type = SansPlancher)
{
    CalculPI c;
    c.Portee = L;
    c.typePlancher = type;
    c.elements.lineaire = ChargeLineairePI{true, G, Q};
    return c;
}

QString texte(const std::string &s)
{
    return QString::fromStdString(s);
}

// Load take-down, start values and search over rows in table order.
bool calculer(CalculPI &c, const std::vector<LignePoutre> &lignes)
{
    if (!CalculGQTotal(c.elements, c.G, c.Q, c.L1, c.L2))
        return false;
    ValoriserVariable(c);
    return ChoixPoutre(c, lignes);
}

} // namespace

class TestCalculPI : public QObject {
    Q_OBJECT

private slots:
    void casDeuxPlanchersDeuxLignes();
    void descenteDeCharge();
    void largeurTable_data();
    void largeurTable();
    void plancherTropMinceRejetteLaLigne();
    void sansPlancherEpaisseurIgnoree();
    void serviceRejetteUneLignePassantMomentEtEffortTranchant();
    void egalites_data();
    void egalites();
    void serviceEgaliteAcceptee();
    void echecMomentResistantPasseALaLigneSuivante();
    void fauteArithmetiqueRejette();
    void aucuneLigne();
    void valeursDeDepart();
    void etaiement_data();
    void etaiement();
    void designation();
};

void TestCalculPI::casDeuxPlanchersDeuxLignes()
{
    CalculPI c = casDeuxPlanchers();
    const std::vector<LignePoutre> lignes{ligne(4, 4, 6, 20, 20), ligne(8, 5, 8, 30, 25)};

    // The first row alone: its resisting moment is far below the moment.
    {
        CalculPI seul = c;
        QVERIFY(CalculGQTotal(seul.elements, seul.G, seul.Q, seul.L1, seul.L2));
        ValoriserVariable(seul);
        ChargerLigne(seul, lignes[0]);
        QVERIFY(CalculCandidat(seul));
        QCOMPARE(seul.M, 15671.390625);
        QVERIFY(qAbs(seul.Mr - 7206.62) < 0.005);
        QVERIFY(!CandidatAccepte(seul));
    }

    size_t i = 0;
    int rejetees = 0;
    QVERIFY(CalculerSommier(
        c,
        [&](LignePoutre &l) {
            if (i >= lignes.size())
                return false;
            l = lignes[i++];
            return true;
        },
        [&] { ++rejetees; }));
    QCOMPARE(rejetees, 1);
    QCOMPARE(c.G, 1620.0);
    QCOMPARE(c.Q, 1125.0);
    QCOMPARE(c.L1, 5.0);
    QCOMPARE(c.L2, 4.0);
    QCOMPARE(c.HP, 30.0);
    QCOMPARE(c.BP, 25.0);
    QCOMPARE(c.NbFils, 8);
    QCOMPARE(c.t, 12.0);
    QCOMPARE(c.beff, 105.0);
    QVERIFY(qAbs(c.M - 16245.67) < 0.005);
    QVERIFY(qAbs(c.Mr - 17823.67) < 0.005);
    QCOMPARE(c.Vr, 30375.0);
    QVERIFY(qAbs(c.V - 11815.03) < 0.005);
    QVERIFY(qAbs(c.AsRive - 1.35) < 0.005);
    QVERIFY(qAbs(c.AsCont - 2.71) < 0.005);
    QCOMPARE(texte(tavo::poutres::TexteAcierChapeau(c.AsRive, c.lRive, ',')),
             QStringLiteral("2 barres HA 10  Longueur:  1,40m"));
    QCOMPARE(texte(tavo::poutres::TexteAcierChapeau(c.AsCont, c.lCont, ',')),
             QStringLiteral("2 barres HA 14  Longueur:  3,35m"));
    QCOMPARE(texte(EtaiementPoutre(c.typePlancher, c.Portee)),
             QStringLiteral("Poutre  étayée au 2/5 et 3/5 de la portée"));
    QCOMPARE(texte(EtaiementPlancher(c.typePlancher)), QStringLiteral("plancher étayé au centre de sa portée"));
}

void TestCalculPI::descenteDeCharge()
{
    ElementsPI el;
    el.droite = plancher(4.00, 260, 100, 250);
    el.lineaire = ChargeLineairePI{true, 300, 150};
    double G = -1, Q = -1, L1 = -1, L2 = -1;
    QVERIFY(CalculGQTotal(el, G, Q, L1, L2));
    // The right floor alone hands half of its span; the linear load adds as it is.
    QCOMPARE(G, 4.0 * 100 / 2 + 4.0 * 260 / 2 + 300);
    QCOMPARE(Q, 4.0 * 250 / 2 + 150);
    QCOMPARE(L1, 0.0);
    QCOMPARE(L2, 4.0);

    // A removed floor keeps its values but no longer counts.
    el.droite.present = false;
    QVERIFY(CalculGQTotal(el, G, Q, L1, L2));
    QCOMPARE(G, 300.0);
    QCOMPARE(Q, 150.0);
    QCOMPARE(L2, 0.0);
}

void TestCalculPI::largeurTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("L1");
    QTest::addColumn<double>("L2");
    QTest::addColumn<double>("e");
    QTest::addColumn<double>("eAttendu");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("beff");

    // BP = 25 throughout; the smallest of the four candidates wins.
    QTest::newRow("béton: 80 + BP") << 0 << 5.5 << 5.0 << 4.0 << 20.0 << 20.0 << 12.0 << 105.0;
    QTest::newRow("béton: (e-8)x20 + BP") << 0 << 5.5 << 5.0 << 4.0 << 12.0 << 12.0 << 4.0 << 105.0;
    QTest::newRow("béton: 20L + BP") << 0 << 2.0 << 5.0 << 4.0 << 20.0 << 20.0 << 12.0 << 65.0;
    QTest::newRow("béton: demi-portées") << 0 << 5.5 << 0.5 << 0.0 << 20.0 << 20.0 << 12.0 << 50.0;
    QTest::newRow("polystyrène: (e-12)x20 + BP") << 1 << 5.5 << 5.0 << 4.0 << 15.0 << 15.0 << 3.0 << 85.0;
    QTest::newRow("dalle pleine: 120 + BP") << 2 << 8.0 << 5.0 << 4.0 << 18.0 << 18.0 << 18.0 << 145.0;
    QTest::newRow("dalle pleine: 20e + BP") << 2 << 8.0 << 5.0 << 4.0 << 5.0 << 5.0 << 5.0 << 125.0;
    QTest::newRow("alvéolée sans table") << 3 << 5.5 << 5.0 << 4.0 << 20.0 << 20.0 << 0.0 << 25.0;
    QTest::newRow("alvéolée avec table") << 4 << 8.0 << 5.0 << 4.0 << 25.0 << 25.0 << 5.0 << 125.0;
    QTest::newRow("sans plancher: e = 0") << 5 << 5.5 << 5.0 << 4.0 << 20.0 << 0.0 << 0.0 << 25.0;
}

void TestCalculPI::largeurTable()
{
    QFETCH(int, type);
    QFETCH(double, L);
    QFETCH(double, L1);
    QFETCH(double, L2);
    QFETCH(double, e);
    QFETCH(double, eAttendu);
    QFETCH(double, t);
    QFETCH(double, beff);
    double eOut = e, tOut = -1, beffOut = -1;
    QVERIFY(CalculLargeurTable(type, L, 25, L1, L2, eOut, tOut, beffOut));
    QCOMPARE(eOut, eAttendu);
    QCOMPARE(tOut, t);
    QCOMPARE(beffOut, beff);
}

void TestCalculPI::plancherTropMinceRejetteLaLigne()
{
    // An hourdis béton of 8 cm leaves no compression table: no T-section, the
    // row is rejected and the search ends without a beam instead of accepting
    // a negative flange.
    double e = 8, t = 0, beff = 0;
    QVERIFY(!CalculLargeurTable(HourdisBeton, 5, 25, 5, 4, e, t, beff));
    e = 0;
    QVERIFY(!CalculLargeurTable(DallePleine, 5, 25, 5, 4, e, t, beff));

    CalculPI c = casDeuxPlanchers();
    c.EpPlancher = 8;
    QVERIFY(!CalculerSommier(c, [n = 0](LignePoutre &l) mutable {
        if (n++)
            return false;
        l = ligne(30, 5, 8, 75, 45);
        return true;
    }));
}

void TestCalculPI::sansPlancherEpaisseurIgnoree()
{
    // Without associated floor a thickness left in the record plays no part.
    CalculPI a = casLineaire(4.0, 1000, 500);
    CalculPI b = a;
    b.EpPlancher = 20;
    const std::vector<LignePoutre> lignes{ligne(8, 5, 8, 30, 25)};
    QVERIFY(calculer(a, lignes));
    QVERIFY(calculer(b, lignes));
    for (CalculPI *c : {&a, &b}) {
        QCOMPARE(c->e, 0.0);
        QCOMPARE(c->beff, 25.0);
        QCOMPARE(c->M, 4706.25);
        QVERIFY(qAbs(c->Mr - 8248.1734) < 1e-3); // fbu 255
        QCOMPARE(c->Mser, 3375.0);
        QCOMPARE(c->R, 7500.0); // 2.0 × 30² × 25 / 6
    }

    // The same beam with an hollow-core slab without table keeps the floor's
    // thickness and the concrete stress of the floor (fbu 141.66), factor 1.5.
    CalculPI c = casLineaire(4.0, 1000, 500, AlveoleeSansTable);
    c.EpPlancher = 20;
    QVERIFY(calculer(c, lignes));
    QCOMPARE(c.e, 20.0);
    QCOMPARE(c.beff, 25.0);
    const double x = c.F / (0.8 * 141.66 * 25);
    QCOMPARE(c.Mr, 0.95 * c.F * (30 + 20 - 5 - 0.8 * x / 2) / 100);
    QCOMPARE(c.R, 1.5 * 50.0 * 50.0 * 25 / 6);
}

void TestCalculPI::serviceRejetteUneLignePassantMomentEtEffortTranchant()
{
    CalculPI c = casLineaire(5.0, 1000, 850);
    ValoriserVariable(c);
    QVERIFY(CalculGQTotal(c.elements, c.G, c.Q, c.L1, c.L2));
    ChargerLigne(c, ligne(10, 5, 8, 30, 20));
    QVERIFY(CalculCandidat(c));
    QVERIFY(c.Mr > c.M);
    QVERIFY(c.Vr > c.V);
    QVERIFY(!CandidatAccepte(c));
    QCOMPARE(c.Mser, 6250.0);
    QCOMPARE(c.R, 6000.0);

    // Types with a compression table have no service check.
    CalculPI t = c;
    t.typePlancher = HourdisBeton;
    t.Mr = t.M + 1;
    QVERIFY(CandidatAccepte(t));
}

void TestCalculPI::egalites_data()
{
    QTest::addColumn<double>("Mr");
    QTest::addColumn<double>("M");
    QTest::addColumn<double>("Vr");
    QTest::addColumn<double>("V");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<bool>("accepte");
    QTest::newRow("Mr = M") << 1000.0 << 1000.0 << 2000.0 << 1000.0 << true << false;
    QTest::newRow("Vr = V") << 1001.0 << 1000.0 << 1000.0 << 1000.0 << true << false;
    QTest::newRow("both strict") << 1000.5 << 1000.0 << 1000.5 << 1000.0 << true << true;
    QTest::newRow("no resisting moment") << 5000.0 << 1000.0 << 5000.0 << 1000.0 << false << false;
}

void TestCalculPI::egalites()
{
    QFETCH(double, Mr);
    QFETCH(double, M);
    QFETCH(double, Vr);
    QFETCH(double, V);
    QFETCH(bool, existe);
    QFETCH(bool, accepte);
    CalculPI c;
    c.typePlancher = DallePleine;
    c.Mr = Mr;
    c.M = M;
    c.Vr = Vr;
    c.V = V;
    c.momentResistantExiste = existe;
    QCOMPARE(CandidatAccepte(c), accepte);
}

void TestCalculPI::serviceEgaliteAcceptee()
{
    // R = 2 × 30² × 20 / 6 = 6000 and Mser = 4² × (2000 + 850 + 150) / 8 = 6000.
    CalculPI c = casLineaire(4.0, 2000, 850);
    QVERIFY(calculer(c, {ligne(10, 5, 8, 30, 20)}));
    QCOMPARE(c.Mser, 6000.0);
    QCOMPARE(c.R, 6000.0);

    c.elements.lineaire.surcharge = 851;
    QVERIFY(!calculer(c, {ligne(10, 5, 8, 30, 20)}));
}

void TestCalculPI::echecMomentResistantPasseALaLigneSuivante()
{
    // Without floors beside the beam the table shrinks to the beam's own width:
    // 26 wires in a 20 × 20 beam under a 16 cm béton floor push the compressed
    // block below the floor (step 3 of the T-section): no resisting moment.
    CalculPI c = casLineaire(4.0, 500, 250, HourdisBeton);
    c.EpPlancher = 16;
    QVERIFY(CalculGQTotal(c.elements, c.G, c.Q, c.L1, c.L2));
    ValoriserVariable(c);
    ChargerLigne(c, ligne(26, 4, 6, 20, 20));
    QVERIFY(!CalculCandidat(c));
    QVERIFY(!c.momentResistantExiste);

    QVERIFY(calculer(c, {ligne(26, 4, 6, 20, 20), ligne(6, 4, 6, 25, 20)}));
    QCOMPARE(c.HP, 25.0);
    QCOMPARE(c.NbFils, 6);
}

void TestCalculPI::fauteArithmetiqueRejette()
{
    // A row of zero width divides by zero in the rectangle: rejected, the next row is taken.
    CalculPI c = casLineaire(4.0, 1000, 500);
    QVERIFY(CalculGQTotal(c.elements, c.G, c.Q, c.L1, c.L2));
    ValoriserVariable(c);
    ChargerLigne(c, ligne(8, 5, 8, 30, 0));
    QVERIFY(!CalculCandidat(c));
    QVERIFY(calculer(c, {ligne(8, 5, 8, 30, 0), ligne(8, 5, 8, 30, 25)}));
    QCOMPARE(c.BP, 25.0);
}

void TestCalculPI::aucuneLigne()
{
    CalculPI c = casDeuxPlanchers();
    QVERIFY(!CalculerSommier(c, [](LignePoutre &) { return false; }));
    // Rows that all fail end the same way.
    QVERIFY(!calculer(c, {ligne(4, 4, 6, 20, 20), ligne(2, 4, 6, 15, 20)}));
}

void TestCalculPI::valeursDeDepart()
{
    CalculPI c = casDeuxPlanchers();
    ValoriserVariable(c);
    QCOMPARE(c.e, 20.0);
    QCOMPARE(c.HP, 20.0);
    QCOMPARE(c.BP, 20.0);
    c.dimension = DimensionImposee::Retombee;
    c.valeurImposee = 45;
    ValoriserVariable(c);
    QCOMPARE(c.HP, 45.0);
    QCOMPARE(c.BP, 20.0);
    c.dimension = DimensionImposee::Largeur;
    c.valeurImposee = 35;
    c.typePlancher = SansPlancher;
    ValoriserVariable(c);
    QCOMPARE(c.HP, 20.0);
    QCOMPARE(c.BP, 35.0);
    QCOMPARE(c.e, 0.0);
}

void TestCalculPI::etaiement_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("L");
    QTest::addColumn<QString>("poutre");
    QTest::addColumn<QString>("plancher");
    const QString deux = QStringLiteral("Poutre  étayée au 2/5 et 3/5 de la portée");
    const QString central = QStringLiteral("Poutre avec un étai central");
    const QString centre = QStringLiteral("plancher étayé au centre de sa portée");
    const QString rive = QStringLiteral("plancher étayé en rive de poutre");
    QTest::newRow("5.00 béton") << 0 << 5.00 << deux << centre;
    QTest::newRow("4.99 béton") << 0 << 4.99 << central << centre;
    QTest::newRow("polystyrène") << 1 << 3.0 << central << centre;
    QTest::newRow("dalle pleine") << 2 << 6.0 << deux << centre;
    QTest::newRow("alvéolée sans table") << 3 << 6.0 << deux << rive;
    QTest::newRow("alvéolée avec table") << 4 << 4.0 << central << rive;
    QTest::newRow("sans plancher") << 5 << 8.0 << QStringLiteral("Poutre sans étais, hors calages d'about")
                                   << QString();
}

void TestCalculPI::etaiement()
{
    QFETCH(int, type);
    QFETCH(double, L);
    QFETCH(QString, poutre);
    QFETCH(QString, plancher);
    QCOMPARE(texte(EtaiementPoutre(type, L)), poutre);
    QCOMPARE(texte(EtaiementPlancher(type)), plancher);
}

void TestCalculPI::designation()
{
    QCOMPARE(texte(Designation(20, 25, ',')), QStringLiteral("20 x 25 (Retombée)"));
    QCOMPARE(texte(Designation(22.5, 30, ',')), QStringLiteral("22,5 x 30 (Retombée)"));
    QCOMPARE(texte(Designation(22.5, 0.1, '.')), QStringLiteral("22.5 x 0.1 (Retombée)"));
}

QTEST_APPLESS_MAIN(TestCalculPI)
#include "tst_calculpi.moc"
