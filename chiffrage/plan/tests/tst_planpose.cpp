// Floors laid by hand and compared with the engine: the rectangle of the
// demonstration (50 cm blocks, 10 cm joists: a = 0.56 m), the same turned, the
// same bearing on its long side, an L, a T, a trapezoid and a rectangle with an
// opening; then the outlines and openings that cannot be laid.

#include "UPlanPose.h"

#include <QtTest>

#include <cmath>

using namespace tavo::chiffrage;

namespace {

using Points = QList<QPointF>;
using Tremies = QList<QRectF>;

EntreePlan entree(const Points &contour, int appui, const Tremies &tremies = {})
{
    EntreePlan e;
    for (const QPointF &p : contour)
        e.contour.push_back({p.x(), p.y()});
    e.appui = appui;
    for (const QRectF &r : tremies)
        e.tremies.push_back({r.x(), r.y(), r.width(), r.height()});
    e.b = 0.10;
    e.lb = 0.46;
    e.c = 0.20;
    return e;
}

QString nombre(double x)
{
    return QString::number(x, 'g', 12);
}

// "span/length to order/prop rows" of each joist, in mark order.
QString poutrelles(const ResultatPlan &r)
{
    QStringList l;
    for (const PoutrellePlan &p : r.poutrelles)
        l << QStringLiteral("%1/%2/%3").arg(nombre(p.portee), nombre(p.longueur)).arg(p.filesEtais);
    return l.join(QLatin1Char(' '));
}

// "length:props" of each prop row.
QString etais(const ResultatPlan &r)
{
    QStringList l;
    for (const EtaisPlan &e : r.etais)
        l << QStringLiteral("%1:%2").arg(nombre(e.longueur)).arg(e.nombre);
    return l.join(QLatin1Char(' '));
}

QString chevetres(const ResultatPlan &r)
{
    QStringList l;
    for (const ChevetrePlan &c : r.chevetres)
        l << nombre(c.longueur);
    return l.join(QLatin1Char(' '));
}

QString repete(const QString &x, int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << x;
    return l.join(QLatin1Char(' '));
}

Points tourne(const Points &p, double degres)
{
    const double a = qDegreesToRadians(degres);
    Points t;
    for (const QPointF &q : p)
        t << QPointF(q.x() * std::cos(a) - q.y() * std::sin(a), q.x() * std::sin(a) + q.y() * std::cos(a));
    return t;
}

const Points Rectangle{{0, 0}, {4.0, 0}, {4.0, 5.2}, {0, 5.2}};

bool proches(const PointPlan &p, double x, double y)
{
    return std::abs(p.x - x) < 1e-9 && std::abs(p.y - y) < 1e-9;
}

} // namespace

class TestPlanPose : public QObject {
    Q_OBJECT

private slots:
    void longueurACommander_data()
    {
        QTest::addColumn<double>("portee");
        QTest::addColumn<double>("longueur");
        QTest::newRow("sur un dixième") << 5.2 << 5.3;
        QTest::newRow("dixième en flottant") << 5.3 - 0.1 << 5.3;
        QTest::newRow("juste au-dessus") << 5.201 << 5.4;
        QTest::newRow("moitié") << 1.25 << 1.4;
        QTest::newRow("petite") << 0.02 << 0.2;
    }
    void longueurACommander()
    {
        QFETCH(double, portee);
        QFETCH(double, longueur);
        QCOMPARE(LongueurCommande(portee), longueur);
    }

    void filesEtEtais()
    {
        QCOMPARE(FilesEtais(5.49, true, false), 1);
        QCOMPARE(FilesEtais(5.5, true, false), 2);
        QCOMPARE(FilesEtais(2.64, true, true), 1);
        QCOMPARE(FilesEtais(2.65, true, true), 2);
        QCOMPARE(FilesEtais(8, false, false), 0);
        QCOMPARE(EtaisDeLaFile(0.10), 2);
        QCOMPARE(EtaisDeLaFile(1.50), 2);
        QCOMPARE(EtaisDeLaFile(1.5000001), 3);
        QCOMPARE(EtaisDeLaFile(2.90), 3);
    }

    void poses_data()
    {
        QTest::addColumn<Points>("contour");
        QTest::addColumn<int>("appui");
        QTest::addColumn<Tremies>("tremies");
        QTest::addColumn<int>("lignes");
        QTest::addColumn<double>("rive");
        QTest::addColumn<double>("posee");
        QTest::addColumn<double>("aChiffrer");
        QTest::addColumn<QString>("poutrelles");
        QTest::addColumn<QString>("etais");
        QTest::addColumn<int>("entiers");
        QTest::addColumn<int>("coupes");
        QTest::addColumn<QString>("chevetres");

        // 4.00 across: K = floor(3.54 / 0.56) = 6, g = 0.18; one row at mid-span
        // across the six ribs, 0.55 to 3.45; seven bays of 26 blocks.
        const QString rect = repete(QStringLiteral("5.2/5.3/1"), 6);
        QTest::newRow("rectangle") << Rectangle << 1 << Tremies{} << 6 << 0.09 << 20.8 << 4.1 * 5.3 << rect << "2.9:3"
                                   << 7 * 26 << 0 << "";
        QTest::newRow("rectangle tourné de 30°") << tourne(Rectangle, 30) << 1 << Tremies{} << 6 << 0.09 << 20.8
                                                 << 4.1 * 5.3 << rect << "2.9:3" << 7 * 26 << 0 << "";
        // The other way round, the outline given clockwise.
        Points horaire = Rectangle;
        std::reverse(horaire.begin(), horaire.end());
        QTest::newRow("rectangle horaire")
            << horaire << 3 << Tremies{} << 6 << 0.09 << 20.8 << 4.1 * 5.3 << rect << "2.9:3" << 7 * 26 << 0 << "";
        // Bearing on the 5.20 side: K = floor(4.74 / 0.56) = 8, g = 0.26; joists
        // of 4.00, the row across from 0.59 to 4.61; blocks 4.00 / 0.20 = 20.
        QTest::newRow("appui sur le long côté")
            << Rectangle << 2 << Tremies{} << 8 << 0.13 << 20.8 << 4.1 * 5.3 << repete(QStringLiteral("4/4.1/1"), 8)
            << "4.02:4" << 9 * 20 << 0 << "";
        // L: 6.00 × 6.00 less 2.80 × 3.00; ribs at 0.76 + 0.56 k, five of 6.00 m
        // (two rows: 2.00 and 4.00) then four of 3.00 m (one row at 1.50).
        QTest::newRow("L") << Points{{0, 0}, {6, 0}, {6, 3}, {3.2, 3}, {3.2, 6}, {0, 6}} << 1 << Tremies{} << 9 << 0.25
                           << 27.6 << 6.1 * 3.1 + 3.3 * 3.0
                           << repete(QStringLiteral("6/6.1/2"), 5) + QLatin1Char(' ')
                + repete(QStringLiteral("3/3.1/1"), 4)
                           << "1.78:3 2.34:3 2.34:3" << 5 * 30 + 5 * 15 << 0 << "";
        // T, its stem 2.00 wide: three short ribs on each side of the stem share
        // the row height 4.00 but are not neighbours: two rows.
        QTest::newRow("T") << Points{{2, 0}, {4, 0}, {4, 3}, {6, 3}, {6, 5}, {0, 5}, {0, 3}, {2, 3}} << 1 << Tremies{}
                           << 9 << 0.25 << 18.0 << 6.1 * 2.1 + 2.1 * 3.0
                           << repete(QStringLiteral("2/2.1/1"), 3) + QLatin1Char(' ')
                + repete(QStringLiteral("5/5.1/1"), 3) + QLatin1Char(' ') + repete(QStringLiteral("2/2.1/1"), 3)
                           << "1.22:2 1.22:2 1.22:2" << 3 * 10 + 4 * 25 + 3 * 10 << 0 << "";
        // Trapezoid 5.00 / 3.00 × 4.00: the outer ribs at 0.54 and 4.46 meet the
        // slanted sides at 4 × 0.54 = 2.16; their props stand alone (rows of b).
        // Grown by 0.05 with mitred corners: 16 + 0.05 × 8 + 0.1025 × √17.
        QTest::newRow("trapèze") << Points{{0, 0}, {5, 0}, {4, 4}, {1, 4}} << 1 << Tremies{} << 8 << 0.03 << 16.0
                                 << 16.4 + 0.1025 * std::sqrt(17.0)
                                 << QStringLiteral("2.16/2.3/1 ") + repete(QStringLiteral("4/4.1/1"), 6)
                + QStringLiteral(" 2.16/2.3/1")
                                 << "0.1:2 0.1:2 2.9:3" << -1 << -1 << "";
        // The demonstration's opening 1.20 × 2.40 at (1.0, 1.5): ribs 2 and 3
        // stop on it (1.50 below, 1.30 above); trimmers from the rib at 0.60 to
        // the rib at 2.28 on both cut sides.
        QTest::newRow("rectangle avec trémie")
            << Rectangle << 1 << Tremies{QRectF(1.0, 1.5, 1.2, 2.4)} << 6 << 0.09 << 20.8 - 2.88 << 4.1 * 5.3 - 2.88
            << "5.2/5.3/1 1.5/1.6/1 1.3/1.4/1 1.5/1.6/1 1.3/1.4/1 5.2/5.3/1 5.2/5.3/1 5.2/5.3/1"
            << "0.66:2 0.1:2 1.22:2 0.66:2" << 5 * 26 + 2 * (7 + 6) << 4 << "1.68 1.68";
    }
    void poses()
    {
        QFETCH(Points, contour);
        QFETCH(int, appui);
        QFETCH(Tremies, tremies);
        ResultatPlan r;
        RefusPlan refus;
        QVERIFY2(PoserPlancher(entree(contour, appui, tremies), r, refus), TexteRefusPlan(refus).c_str());
        QTEST(r.lignes, "lignes");
        QTEST(r.rive, "rive");
        QCOMPARE(r.entraxe, 0.56);
        QCOMPARE(r.largeurNervure, 0.1);
        QFETCH(double, posee);
        QFETCH(double, aChiffrer);
        QVERIFY2(std::abs(r.surfacePosee - posee) < 5e-7, qPrintable(nombre(r.surfacePosee)));
        QVERIFY2(std::abs(r.surfaceAChiffrer - aChiffrer) < 5e-7, qPrintable(nombre(r.surfaceAChiffrer)));
        QTEST(poutrelles(r), "poutrelles");
        QTEST(etais(r), "etais");
        QFETCH(int, entiers);
        QFETCH(int, coupes);
        if (entiers >= 0) {
            QCOMPARE(r.entrevousEntiers, entiers);
            QCOMPARE(r.entrevousCoupes, coupes);
        }
        QCOMPARE(int(r.entrevous.size()) >= r.lignes + 1, true);
        QTEST(chevetres(r), "chevetres");
        // Marks follow one another; the bill counts every joist.
        int total = 0;
        for (size_t i = 0; i < r.poutrelles.size(); ++i)
            QCOMPARE(r.poutrelles[i].repere, "P" + std::to_string(i + 1));
        for (const QuantitePoutrelles &q : r.quantitePoutrelles)
            total += q.nombre;
        QCOMPARE(total, int(r.poutrelles.size()));
    }

    // Where the pieces lie, not only how long they are.
    void positions()
    {
        ResultatPlan r;
        RefusPlan refus;
        QVERIFY(PoserPlancher(entree(Rectangle, 1), r, refus));
        QVERIFY(proches(r.poutrelles[0].s.a, 0.60, 0));
        QVERIFY(proches(r.poutrelles[0].s.b, 0.60, 5.2));
        QVERIFY(proches(r.poutrelles[5].s.a, 3.40, 0));
        QVERIFY(proches(r.etais[0].s.a, 0.55, 2.6));
        QVERIFY(proches(r.etais[0].s.b, 3.45, 2.6));
        QVERIFY(proches(r.entrevous[0].s.a, 0.32, 0));

        // Turned, every piece turns with the outline.
        const double a = qDegreesToRadians(30.0), c = std::cos(a), s = std::sin(a);
        QVERIFY(PoserPlancher(entree(tourne(Rectangle, 30), 1), r, refus));
        QVERIFY(proches(r.poutrelles[0].s.a, 0.6 * c, 0.6 * s));
        QVERIFY(proches(r.poutrelles[0].s.b, 0.6 * c - 5.2 * s, 0.6 * s + 5.2 * c));
        QVERIFY(proches(r.etais[0].s.a, 0.55 * c - 2.6 * s, 0.55 * s + 2.6 * c));
        QCOMPARE(r.poutrelles[0].portee, 5.2); // to the nanometre, not 5.199999999999999
        QCOMPARE(r.etais[0].longueur, 2.9);

        // Bearing on the side x = 4: v points to −x, joists from x = 4 to x = 0.
        QVERIFY(PoserPlancher(entree(Rectangle, 2), r, refus));
        QVERIFY(proches(r.poutrelles[0].s.a, 4.0, 0.64));
        QVERIFY(proches(r.poutrelles[0].s.b, 0.0, 0.64));
        QVERIFY(proches(r.etais[0].s.a, 2.0, 0.59));

        // Trimmers on the opening's cut sides, rib to rib.
        QVERIFY(PoserPlancher(entree(Rectangle, 1, {QRectF(1.0, 1.5, 1.2, 2.4)}), r, refus));
        QCOMPARE(r.chevetres.size(), size_t(2));
        QVERIFY(proches(r.chevetres[0].s.a, 0.60, 1.5));
        QVERIFY(proches(r.chevetres[0].s.b, 2.28, 1.5));
        QVERIFY(proches(r.chevetres[1].s.a, 0.60, 3.9));
        QCOMPARE(r.quantiteChevetres.size(), size_t(1));
        QCOMPARE(r.quantiteChevetres[0].nombre, 2);
        // The bill: longest first.
        QCOMPARE(r.quantitePoutrelles.size(), size_t(3));
        QCOMPARE(r.quantitePoutrelles[0].longueur, 5.3);
        QCOMPARE(r.quantitePoutrelles[0].nombre, 4);
        QCOMPARE(r.nombreEtais, 8);

        // The same opening with the joists along x: its sides x = 1.0 and
        // x = 2.2 carry them, from the rib at y = 1.20 to the rib at y = 4.00.
        QVERIFY(PoserPlancher(entree(Rectangle, 2, {QRectF(1.0, 1.5, 1.2, 2.4)}), r, refus));
        QCOMPARE(r.poutrelles.size(), size_t(12));
        QVERIFY(proches(r.poutrelles[2].s.a, 4.0, 1.76));
        QVERIFY(proches(r.poutrelles[2].s.b, 2.2, 1.76));
        QCOMPARE(r.poutrelles[3].portee, 1.0);
        QCOMPARE(r.chevetres.size(), size_t(2));
        QVERIFY(proches(r.chevetres[0].s.a, 2.2, 1.2));
        QVERIFY(proches(r.chevetres[0].s.b, 2.2, 4.0));
        QVERIFY(proches(r.chevetres[1].s.a, 1.0, 1.2));
        QCOMPARE(r.chevetres[1].longueur, 2.8);
    }

    void variantes()
    {
        // Paired joists: twice the joists per entry, a wider rib.
        EntreePlan e = entree(Rectangle, 1);
        e.nombre = 2;
        e.b = 0.20;
        ResultatPlan r;
        RefusPlan refus;
        QVERIFY(PoserPlancher(e, r, refus));
        QCOMPARE(r.entraxe, 0.66);
        QCOMPARE(r.lignes, 5); // floor(3.54 / 0.66)
        QCOMPARE(r.poutrelles[0].nombre, 2);
        QCOMPARE(r.quantitePoutrelles[0].nombre, 10);
        // Acoustic build-up: two rows from 2.65 m, at thirds.
        e = entree(Rectangle, 1);
        e.acoustique = true;
        QVERIFY(PoserPlancher(e, r, refus));
        QCOMPARE(r.poutrelles[0].filesEtais, 2);
        QCOMPARE(r.etais.size(), size_t(2));
        QVERIFY(std::abs(r.etais[0].s.a.y - 5.2 / 3) < 1e-9);
        // Not propped: no rows, no props.
        e.etaye = false;
        QVERIFY(PoserPlancher(e, r, refus));
        QCOMPARE(r.poutrelles[0].filesEtais, 0);
        QVERIFY(r.etais.empty());
        QCOMPARE(r.nombreEtais, 0);
    }

    void refus_data()
    {
        QTest::addColumn<Points>("contour");
        QTest::addColumn<int>("appui");
        QTest::addColumn<Tremies>("tremies");
        QTest::addColumn<int>("genre");
        QTest::addColumn<QString>("texte");
        using G = RefusPlan::Genre;
        const double nan = std::nan("");
        QTest::newRow("deux points") << Points{{0, 0}, {4, 0}} << 1 << Tremies{} << int(G::TropPeuDePoints)
                                     << "au moins 3 points";
        QTest::newRow("croisé") << Points{{0, 0}, {4, 0}, {0, 5}, {4, 5}} << 1 << Tremies{} << int(G::ContourCroise)
                                << "côtés 2 et 4";
        QTest::newRow("aligné") << Points{{0, 0}, {2, 0}, {4, 0}} << 1 << Tremies{} << int(G::SurfaceNulle)
                                << "surface nulle";
        QTest::newRow("appui 5") << Rectangle << 5 << Tremies{} << int(G::AppuiInexistant) << "côté d'appui 5";
        QTest::newRow("appui 0") << Rectangle << 0 << Tremies{} << int(G::AppuiInexistant) << "côté d'appui 0";
        QTest::newRow("point infini") << Points{{0, 0}, {4, 0}, {4, qInf()}, {0, 5}} << 1 << Tremies{}
                                      << int(G::CoordonneeNonFinie) << "point 3";
        QTest::newRow("point NaN") << Points{{0, 0}, {nan, 0}, {4, 5}} << 1 << Tremies{} << int(G::CoordonneeNonFinie)
                                   << "point 2";
        QTest::newRow("points confondus") << Points{{0, 0}, {4, 0}, {4, 5}, {0, 5}, {0, 0}} << 1 << Tremies{}
                                          << int(G::PointsConfondus) << "points 5 et 1";
        QTest::newRow("trémie dehors") << Rectangle << 1 << Tremies{QRectF(1, 1, 1, 1), QRectF(3.5, 1, 1, 1)}
                                       << int(G::TremieHorsContour) << "trémie 2";
        QTest::newRow("trémies chevauchées")
            << Rectangle << 1 << Tremies{QRectF(1, 1, 1, 1), QRectF(0.5, 3, 1, 1), QRectF(1.5, 1.5, 1, 1)}
            << int(G::TremiesChevauchees) << "trémies 1 et 3";
        QTest::newRow("trémie vide") << Rectangle << 1 << Tremies{QRectF(1, 1, 0, 1)} << int(G::TremieVide)
                                     << "trémie 1";
        QTest::newRow("trémie infinie") << Rectangle << 1 << Tremies{QRectF(1, 1, qInf(), 1)} << int(G::TremieNonFinie)
                                        << "trémie 1";
        QTest::newRow("trop grand") << Points{{0, 0}, {1e300, 0}, {1e300, 5}, {0, 5}} << 1 << Tremies{}
                                    << int(G::ContourTropGrand) << "plus de 1 000 m";
        // 0.46 + 0.56 = 1.02 m is the narrowest floor with one rib.
        QTest::newRow("trop étroit") << Points{{0, 0}, {1.01, 0}, {1.01, 5}, {0, 5}} << 1 << Tremies{}
                                     << int(G::ContourTropEtroit) << "trop étroit";
    }
    void refus()
    {
        QFETCH(Points, contour);
        QFETCH(int, appui);
        QFETCH(Tremies, tremies);
        QFETCH(int, genre);
        QFETCH(QString, texte);
        ResultatPlan r;
        RefusPlan refus;
        QVERIFY(!PoserPlancher(entree(contour, appui, tremies), r, refus));
        QCOMPARE(int(refus.genre), genre);
        const QString message = QString::fromStdString(TexteRefusPlan(refus));
        QVERIFY2(message.contains(texte), qPrintable(message));
        QVERIFY(r.poutrelles.empty());
    }

    void justeUneNervure()
    {
        ResultatPlan r;
        RefusPlan refus;
        QVERIFY(PoserPlancher(entree(Points{{0, 0}, {1.02, 0}, {1.02, 3}, {0, 3}}, 1), r, refus));
        QCOMPARE(r.lignes, 1);
        QCOMPARE(r.rive, 0.0);
        // An opening touching the outline cuts the rib from one side only.
        QVERIFY(PoserPlancher(entree(Rectangle, 1, {QRectF(0, 4.2, 1.0, 1.0)}), r, refus));
        QCOMPARE(r.poutrelles[0].portee, 4.2);
        QCOMPARE(r.chevetres.size(), size_t(1));
        QVERIFY(proches(r.chevetres[0].s.a, 0.0, 4.2));
        QVERIFY(proches(r.chevetres[0].s.b, 1.16, 4.2));
    }
};

QTEST_GUILESS_MAIN(TestPlanPose)
#include "tst_planpose.moc"
