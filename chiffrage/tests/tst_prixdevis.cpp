// The pricing of a quote as a value, without a catalogue: the worked example
// of FORMULES.md, the transport reaching the totals, the levy without the
// blocks that are not concrete, a quote priced again with a changed price base.

#include "PrixDevis.h"
#include "UCalculDevis.h"

#include <QtTest>

#include <cmath>

using namespace tavo;
using namespace tavo::chiffrage;

namespace {

// The price base of the test catalogue (tests/Fixture.h), as a value.
Tarif tarifEssai()
{
    // Test price base: one joist and one block per family, a beam and a lintel, a flat rate of 150
    // for "Zone 3", and tax rates of 19.6 and 0.5.
    Tarif t;
    t.poutrelles.insert(QStringLiteral("P100"), {5, 10, 10});
    t.poutrelles.insert(QStringLiteral("P137"), {5, 10, 10});
    t.entrevous[int(Famille::Beton)].insert(QStringLiteral("B50"), {1.2, 0, 20, 50, 20});
    t.entrevous[int(Famille::Polystyrene)].insert(QStringLiteral("PS50"), {1.2, 0, 20, 50, 20});
    t.lineaires[int(Lineaire::Poutre)].insert(QStringLiteral("PR30"), {30, 5, 50});
    t.lineaires[int(Lineaire::Prelinteau)].insert(QStringLiteral("PL25"), {25, 0, 10});
    t.forfaits.insert(QStringLiteral("F150"), {{QStringLiteral("Zone 3"), 150}});
    t.TVA = 19.6;
    t.TPF = 0.5;
    return t;
}

// A span as chosen in the window: the product prices copied at the choice.
LigneTravee travee(int numero, double surface, const QString &poutrelle, Famille f, const QString &entrevous)
{
    // The span carries its own unit prices (5 with a 10 discount for the joist, 1.2 for the
    // block), the first figures of P100 and B50 in tarifEssai, whatever products are named.
    LigneTravee l;
    l.NumeroLigne = numero;
    l.Surface = surface;
    l.TypePoutrelle = poutrelle;
    l.PuPoutrelle = 5;
    l.RemisePoutrelle = 10;
    l.TypeEntrevous = entrevous;
    l.PuEntrevous = 1.2;
    l.FamilleEntrevous = f;
    return l;
}

// The reference quote: one 20 m² concrete span and flat-rate transport F150 in "Zone 3", which
// prices the transport at 150.
Devis devisType()
{
    Devis d;
    d.entete.NumeroDevis = QStringLiteral("24030501");
    d.entete.TranspForfait = TransportForfait;
    d.entete.Forfait = QStringLiteral("F150");
    d.entete.Zone = QStringLiteral("Zone 3");
    d.travees << travee(1, 20, QStringLiteral("P100"), Famille::Beton, QStringLiteral("B50"));
    return d;
}

} // namespace

// Each slot builds its own quote from devisType and prices it with Chiffrer or Actualiser, so no
// state passes between slots.
class TestPrixDevis : public QObject {
    Q_OBJECT

private slots:
    void exempleTravaille()
    {
        const DevisChiffre c = Chiffrer(devisType(), tarifEssai());
        const LigneTravee &l = c.devis.travees[0];
        // At 18.75 per m² over 20 m², the span costs 375.
        QCOMPARE(l.PrixUnitaire, 18.75);
        QVERIFY(qFuzzyCompare(l.PoidsM2, 196.42857142857142));
        QCOMPARE(l.PrixHT, 375.0);
        QVERIFY(qFuzzyCompare(l.PoidsTravee, 3928.5714285714284));
        QVERIFY(qFuzzyCompare(l.PrixEntrevous, 214.28571428571428));
        QCOMPARE(l.EntrevousBeton, 1);
        const EnteteDevis &e = c.devis.entete;
        QVERIFY(qFuzzyCompare(e.TonnageReel, 3.9285714285714284));
        QCOMPARE(e.TotalTransp, 150.0);
        // 375 for the span plus 150 for flat-rate transport.
        QCOMPARE(e.TotalHT, 525.0);
        // 1.88 matches 0.5% of 375 (1.875) rounded to two decimals, and 103.27 matches 19.6% of
        // 525 + 1.88 rounded the same way.
        QCOMPARE(e.MontantTPF, 1.88);
        QCOMPARE(e.MontantTVA, 103.27);
        QCOMPARE(e.TotalTTC, 525.0 + 103.27 + 1.88);
        QCOMPARE(c.recap(RecapPlanchers).PRIXTOTAL, 375.0);
        QCOMPARE(c.recap(RecapPlanchers).QTE, 20.0);
        // Pricing twice changes nothing.
        const DevisChiffre encore = Chiffrer(c.devis, tarifEssai());
        QCOMPARE(encore.devis.entete.TotalTTC, e.TotalTTC);
        QCOMPARE(encore.devis.travees[0].PoidsM2, l.PoidsM2);
    }

    void entete_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("indiceFamille");
        QTest::addColumn<double>("transport");
        QTest::addColumn<double>("totalHT");
        QTest::addColumn<double>("tpf");
        // No transport: the HT total is the span alone, 375.
        QTest::newRow("aucun") << int(TransportAucun) << int(Famille::Beton) << 0.0 << 375.0 << 1.88;
        // The tonnage times the price, in the totals of the same pricing.
        QTest::newRow("à la tonne") << int(TransportTonne) << int(Famille::Beton) << 3.9285714285714284 * 12 << 422.14
                                    << 1.88;
        // The levy leaves out the blocks that are not concrete.
        QTest::newRow("polystyrène") << int(TransportForfait) << int(Famille::Polystyrene) << 150.0 << 525.0 << 0.80;
    }
    void entete()
    {
        QFETCH(int, mode);
        QFETCH(int, indiceFamille);
        const Famille famille = Famille(indiceFamille);
        QFETCH(double, transport);
        QFETCH(double, totalHT);
        QFETCH(double, tpf);
        Devis d = devisType();
        d.entete.TranspForfait = mode;
        d.entete.PrixTonneTransp = 12;
        // Family and block name change together so the span's block belongs to its family's table.
        d.travees[0].FamilleEntrevous = famille;
        d.travees[0].TypeEntrevous = famille == Famille::Beton ? QStringLiteral("B50") : QStringLiteral("PS50");
        const EnteteDevis e = Chiffrer(d, tarifEssai()).devis.entete;
        // Adds 1 to both sides because qFuzzyCompare cannot compare against 0, the transport of
        // the "aucun" row.
        QVERIFY(qFuzzyCompare(e.TotalTransp + 1, transport + 1));
        QCOMPARE(e.TotalHT, totalHT);
        QCOMPARE(e.MontantTPF, tpf);
    }

    void lignesEtMoyennes()
    {
        Devis d = devisType();
        LigneLineaireDevis p;
        p.NumeroLigne = 1;
        p.Longueur = 5;
        p.Nombre = 2;
        p.Type = QStringLiteral("PR30");
        p.Pu = 30;
        p.Remise = 5;
        p.PoidsUnitaire = 50;
        d.lignes[int(Lineaire::Poutre)] << p;
        const DevisChiffre c = Chiffrer(d, tarifEssai());
        const LigneLineaireDevis &l = c.devis.poutres()[0];
        // 5 m × 2 = 10 m; 30 less 5% gives 28.5 per metre, so 285 HT; 10 m × 50 gives 500.
        QCOMPARE(l.LongueurTotale, 10.0);
        QCOMPARE(l.PuHT, 28.5);
        QCOMPARE(l.PrixHT, 285.0);
        QCOMPARE(l.Poids, 500.0);
        QCOMPARE(c.recap(RecapPoutres).PRIXMOYEN, 28.5);
        // No lintel: no average rather than a division by zero.
        QVERIFY(std::isnan(c.recap(RecapPrelinteaux).PRIXMOYEN));
        // Flat transport 150, span 375 and beams 285, rounded to cents: 810.
        QCOMPARE(c.devis.entete.TotalHT, Arrondir(150 + 375.0 + 285.0, 2));
    }

    void actualiser()
    {
        Devis stocke = Chiffrer(devisType(), tarifEssai()).devis;
        LigneLineaireDevis p;
        p.NumeroLigne = 1;
        p.Longueur = 5;
        p.Nombre = 2;
        p.Type = QStringLiteral("PR30");
        p.Pu = 30;
        p.Remise = 7; // typed by the dealer: stays
        p.PoidsUnitaire = 50;
        // Prices the line before storing, so the stored quote already holds its figures, as a
        // saved quote would.
        ChiffrerLigne(p);
        stocke.lignes[int(Lineaire::Poutre)] << p;
        stocke = Chiffrer(stocke, tarifEssai()).devis;

        // Unchanged price base: nothing to list, the same totals.
        const Actualisation memes = Actualiser(stocke, tarifEssai());
        QVERIFY(memes.ecarts.isEmpty());
        QCOMPARE(memes.apres.devis.entete.TotalTTC, stocke.entete.TotalTTC);

        Tarif jour = tarifEssai();
        // Two prices change: the joist of the span and the beam; the typed discount of 7 must
        // survive.
        jour.poutrelles[QStringLiteral("P100")].Prix = 6;
        jour.lineaires[int(Lineaire::Poutre)][QStringLiteral("PR30")].Prix = 40;
        const Actualisation a = Actualiser(stocke, jour);
        // One gap per changed line, the span listed before the beam.
        QCOMPARE(a.ecarts.size(), 2);
        const EcartPrix &t = a.ecarts[0];
        QCOMPARE(t.table, TableDevis::Travees);
        QCOMPARE(t.ancienPu, 18.75);
        // The expected new price per m² is written as the test's own expression of the new joist
        // price of 6.
        QCOMPARE(t.nouveauPu, (1 * 5.4 + 6.0) * 100 / 56);
        QCOMPARE(t.nouveauTotal, t.nouveauPu * 20);
        const EcartPrix &b = a.ecarts[1];
        QCOMPARE(b.table, TableDevis::Poutres);
        QCOMPARE(b.produit, QStringLiteral("PR30"));
        // 30 less 7% is 27.9 before; 40 less 7% is 37.2 after.
        QCOMPARE(b.ancienPu, 30 - 7 * 30 / 100.0);
        QCOMPARE(b.nouveauPu, 40 - 7 * 40 / 100.0);
        // avant keeps the stored totals; only apres carries the new prices.
        QCOMPARE(a.avant.devis.entete.TotalHT, stocke.entete.TotalHT);
        QVERIFY(a.apres.devis.entete.TotalHT > stocke.entete.TotalHT);
        QCOMPARE(a.apres.devis.poutres()[0].Remise, 7.0);

        // A product the price base no longer holds keeps its price and figures.
        Tarif sans = tarifEssai();
        sans.poutrelles.remove(QStringLiteral("P100"));
        const Actualisation s = Actualiser(stocke, sans);
        QVERIFY(s.ecarts.isEmpty());
        QCOMPARE(s.apres.devis.travees[0].PrixHT, 375.0);
    }
};

// Runs the test slots without a graphical application.
QTEST_GUILESS_MAIN(TestPrixDevis)
#include "tst_prixdevis.moc"
