// Quote arithmetic: the worked floor, the header amounts in every transport
// mode, the rounding ties, the beam line and the calculator's shapes.

#include "UCalculDevis.h"

#include <QtTest>

using namespace tavo;
using namespace tavo::chiffrage;

class TestCalculDevis : public QObject {
    Q_OBJECT

private slots:
    // Ties at the third decimal go to the even cent: 0.125 gives 0.12 and 1.875 gives 1.88, so a
    // tie is rounded neither always up nor always down. Both values are exact in binary, so each
    // is a true tie.
    void arrondiAuPair_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("attendu");
        QTest::newRow("0.125 vers le bas") << 0.125 << 0.12;
        QTest::newRow("1.875 vers le haut") << 1.875 << 1.88;
        QTest::newRow("103.26848") << 103.26848 << 103.27;
        // 0.803571428 is the levy of the polystyrene row of montants before rounding: 0.5 % of
        // (375 − 214.29) ≈ 0.8036, which gives 0.80.
        QTest::newRow("0.80357") << 0.803571428 << 0.80;
    }
    void arrondiAuPair()
    {
        QFETCH(double, x);
        QFETCH(double, attendu);
        QCOMPARE(Arrondir(x, 2), attendu);
    }

    void planchersDuCasType()
    {
        // Single 10 cm joists, concrete block 50 × 20.
        QCOMPARE(LargeurPoutrelle("P100"), 10.0);
        QCOMPARE(LargeurPoutrelle("PR137S"), 13.5);
        QCOMPARE(LargeurPoutrelle("158"), 13.5);
        // One joist of 10 cm: 10 + 46 = 56, the same 46 as in the paired case below.
        const double E = Entraxe(1, 10, 50);
        QCOMPARE(E, 56.0);
        // Traced from the figures: the block cost 214.29 / 20 ≈ 10.71 per m², and 18.75 − 10.71
        // leaves 8.04, which is 4.5 × 100 / 56.
        const double prix = PrixM2(1, PrixNet(5, 10), PrixNet(1.2, 0), 20, E);
        QCOMPARE(prix, 18.75);
        double poids = -1;
        // PoidsM2 tells through its return value whether it wrote the weight; starting at -1 shows
        // that the value was overwritten.
        QVERIFY(PoidsM2(1, 10, 20, 20, E, poids));
        QVERIFY(qFuzzyCompare(poids, 196.42857142857142));
        // This is the block cost per m² times the 20 m² of the worked floor; the study test finds
        // the same 214.29 as the line's PrixEntrevous.
        QVERIFY(qFuzzyCompare(CoutEntrevousM2(1.2, 20, E) * 20, 214.28571428571428));
        // Paired joists "137": E = 2 × 13.5 + 46.
        const double E2 = Entraxe(2, LargeurPoutrelle("137"), 50);
        QCOMPARE(E2, 73.0);
        QVERIFY(qFuzzyCompare(PrixM2(2, 4.5, 1.2, 20, E2), 20.547945205479451));
        // No block: no price, the weight is left as it was.
        QCOMPARE(PrixM2(1, 4.5, 1.2, 0, E), 0.0);
        QCOMPARE(CoutEntrevousM2(1.2, 20, 0), 0.0);
        poids = 7;
        // With no block it returns false and leaves the weight alone, so 7 stays 7.
        QVERIFY(!PoidsM2(1, 10, 20, 0, E, poids));
        QCOMPARE(poids, 7.0);
    }

    void montants_data()
    {
        QTest::addColumn<double>("G");
        QTest::addColumn<double>("transport");
        QTest::addColumn<double>("horsBeton");
        QTest::addColumn<double>("totalHT");
        QTest::addColumn<double>("tpf");
        QTest::addColumn<double>("tva");
        QTest::addColumn<double>("ttc");
        // 375 + 150 = 525 HT. The levy is 0.5 % of the 375 of goods, 1.875, which ties to 1.88.
        // VAT is 19.6 % of 525 + 1.88 = 526.88, which is 103.26848 and gives 103.27. TTC is 526.88
        // + 103.27 = 630.15.
        QTest::newRow("forfait 150") << 375.0 << 150.0 << 0.0 << 525.0 << 1.88 << 103.27 << 630.15;
        QTest::newRow("sans transport") << 375.0 << 0.0 << 0.0 << 375.0 << 1.88 << 73.87 << 450.75;
        // Per tonne: the transport is not rounded and never enters the levy.
        QTest::newRow("à la tonne") << 375.0 << 47.142857142857146 << 0.0 << 422.14 << 1.88 << 83.11 << 507.13;
        // The levy base drops the non-concrete 214.29: 0.5 % of 160.71 gives 0.80. VAT is 19.6 %
        // of 525.80, which gives 103.06.
        QTest::newRow("polystyrène") << 375.0 << 150.0 << 214.28571428571428 << 525.0 << 0.80 << 103.06 << 628.86;
        // 0.5 % of 25 is exactly 0.125, a tie that goes down to 0.12. VAT is 19.6 % of 25.12 =
        // 4.92352, which gives 4.92.
        QTest::newRow("levy 0.125") << 25.0 << 0.0 << 0.0 << 25.0 << 0.12 << 4.92 << 30.04;
    }
    void montants()
    {
        QFETCH(double, G);
        QFETCH(double, transport);
        QFETCH(double, horsBeton);
        // 0.5 and 19.6 are the levy and VAT rates in percent, as the worked rows show.
        const MontantsDevis m = CalculerMontants(G, transport, horsBeton, 0.5, 19.6);
        QTEST(m.totalHT, "totalHT");
        QTEST(m.montantTPF, "tpf");
        QTEST(m.montantTVA, "tva");
        QFETCH(double, ttc);
        QVERIFY2(qFuzzyCompare(m.totalTTC, ttc), qPrintable(QString::number(m.totalTTC, 'g', 17)));
    }

    void ligneDePoutres()
    {
        // Read with the results: 5 m × 2 = 10 m; 30 less 5 % is 28.5; 28.5 × 10 = 285; and 50 × 10
        // = 500.
        LigneLineaire l{5.0, 2, 30.0, 5.0, 50.0};
        CalculerLigneLineaire(l);
        QCOMPARE(l.longueurTotale, 10.0);
        QCOMPARE(l.puHT, 28.5);
        QCOMPARE(l.prixHT, 285.0);
        QCOMPARE(l.poids, 500.0);
        // A second call recomputes every total from the new count instead of adding to the old
        // ones, so 3 gives 15 m, 427.5 and 750.
        l.nombre = 3;
        CalculerLigneLineaire(l);
        QCOMPARE(l.longueurTotale, 15.0);
        QCOMPARE(l.prixHT, 427.5);
        QCOMPARE(l.poids, 750.0);
    }

    void surfaces_data()
    {
        QTest::addColumn<int>("forme");
        QTest::addColumn<QList<double>>("cotes");
        QTest::addColumn<double>("attendu");
        // The four list entries go to the four side arguments in order, and any side a shape does
        // not use is given 0.
        QTest::newRow("rectangle 4 × 5") << int(Forme::Rectangle) << QList<double>{4, 5, 0, 0} << 20.91;
        // This result keeps four decimals, while the other rows come out with two.
        QTest::newRow("parallélogramme non arrondi")
            << int(Forme::Parallelogramme) << QList<double>{3, 2.333, 0, 0} << 7.5423;
        QTest::newRow("trapèze") << int(Forme::Trapeze) << QList<double>{2, 3, 4, 0} << 9.61;
        // The triangle uses the second and third sides, the same ones that CoteUtilisee accepts
        // below, so the first is 0.
        QTest::newRow("triangle") << int(Forme::Triangle) << QList<double>{0, 3, 4, 0} << 6.36;
        QTest::newRow("cercle de 2") << int(Forme::Cercle) << QList<double>{0, 0, 2, 0} << 3.46;
        // The half-circle of side 2 is half the circle's 3.46.
        QTest::newRow("demi-cercle de 2") << int(Forme::DemiCercle) << QList<double>{0, 0, 2, 0} << 1.73;
        QTest::newRow("en L") << int(Forme::EnL) << QList<double>{2, 1, 5, 4} << 11.91;
    }
    void surfaces()
    {
        QFETCH(int, forme);
        QFETCH(QList<double>, cotes);
        QFETCH(double, attendu);
        const double s = SurfaceForme(Forme(forme), cotes[0], cotes[1], cotes[2], cotes[3]);
        QVERIFY2(qFuzzyCompare(s, attendu), qPrintable(QString::number(s, 'g', 17)));
    }

    void formeEnL()
    {
        // The width is refused because the third side, 2, is not greater than the first, 2; the
        // calculator reports the same case as "L3 doit être plus grand que L1".
        const ControleEnL largeur = ControlerEnL(2, 1, 2, 6);
        QVERIFY(!largeur.admise());
        QVERIFY(largeur.largeurRefusee);
        QVERIFY(!largeur.hauteurRefusee);
        // Here both checks fail. In the admitted case 2, 1, 5, 4, the third side exceeds the first
        // and the fourth exceeds the second.
        const ControleEnL deux = ControlerEnL(2, 4, 1, 4);
        QVERIFY(deux.largeurRefusee && deux.hauteurRefusee);
        QVERIFY(ControlerEnL(2, 1, 5, 4).admise());
        QVERIFY(CoteUtilisee(Forme::Triangle, 2) && CoteUtilisee(Forme::Triangle, 3)
                && !CoteUtilisee(Forme::Triangle, 1));
    }
};

// These tests need no application object, so none is created.
QTEST_APPLESS_MAIN(TestCalculDevis)
#include "tst_calculdevis.moc"
