/*
 * Lays a beam-and-block floor on a polygonal outline with rectangular openings and works out what
 * to order. PoserPlancher first runs verifier, which returns the first fault found as a RefusPlan.
 * It then rotates everything into a frame whose s axis follows the bearing side, so ribs are lines
 * of constant s and joists run along t. It spaces the ribs evenly across the width and cuts each
 * rib line by the outline less the openings to get joists. It then groups their prop points into
 * rows across neighbouring ribs, lays blocks along the bay centre lines, adds trimmers where
 * joists stop at an opening and totals the lengths. Every point it outputs is turned back to x, y
 * and rounded by net.
 */
#include "UPlanPose.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace bg = boost::geometry;

namespace tavo::chiffrage {

namespace {

using Point = bg::model::d2::point_xy<double>;
using Polygone = bg::model::polygon<Point, false, true>; // anticlockwise, closed
using Polygones = bg::model::multi_polygon<Polygone>;
using Ligne = bg::model::linestring<Point>;
using Lignes = bg::model::multi_linestring<Ligne>;
using Segment = bg::model::segment<Point>;
using Boite = bg::model::box<Point>;

// Lengths closer than this are one (m): far below what a floor is built to,
// far above the rounding of a double on a floor's coordinates.
constexpr double Tolerance = 1e-9;
// Prop points closer than this along the joists share one row (m).
constexpr double ToleranceFile = 1e-4;

// Results are given to the nanometre, so that a rotated outline gives 5.2 and
// not 5.199999999999999.
double net(double x)
{
    // Rounding can give −0.0; comparing equal to zero returns +0.0 so no sign appears on printed
    // zeros.
    const double r = std::round(x * 1e9) / 1e9;
    return r == 0 ? 0.0 : r;
}

PointPlan netPoint(const PointPlan &p)
{
    return {net(p.x), net(p.y)};
}

// The floor's frame: s along the bearing side, t along the joists.
struct Repere {
    // u is the unit vector of the bearing side. versST projects x, y onto u and v = (−uy, ux), a
    // rotation that keeps lengths and turning direction; versXY undoes it.
    double ux = 1, uy = 0;
    Point versST(double x, double y) const { return Point(x * ux + y * uy, -x * uy + y * ux); }
    PointPlan versXY(double s, double t) const
    {
        // p = s·u + t·v with v = (−uy, ux).
        return netPoint({s * ux - t * uy, s * uy + t * ux});
    }
};

// The pieces of the line s = constant inside an area, from the smaller t to
// the larger, pieces that touch joined (a rib along an opening's side is laid
// on through it).
std::vector<std::pair<double, double>> morceaux(const Polygones &zone, double s, double tmin, double tmax)
{
    // The line overshoots the area's t extent by 1 m at both ends so that it crosses all of it.
    Ligne l;
    l.push_back(Point(s, tmin - 1.0));
    l.push_back(Point(s, tmax + 1.0));
    Lignes dedans;
    bg::intersection(l, zone, dedans);
    std::vector<std::pair<double, double>> m;
    for (const Ligne &piece : dedans) {
        if (piece.empty())
            continue;
        double t1 = piece.front().y(), t2 = t1;
        for (const Point &p : piece) {
            t1 = std::min(t1, p.y());
            t2 = std::max(t2, p.y());
        }
        // Pieces shorter than Tolerance are places where the line only grazes a corner.
        if (t2 - t1 > Tolerance)
            m.emplace_back(t1, t2);
    }
    std::sort(m.begin(), m.end());
    std::vector<std::pair<double, double>> joints;
    // Example: pieces (0, 3) and (3, 7) become one joist (0, 7), while (0, 3) and (4, 7) stay two.
    for (const auto &p : m) {
        if (!joints.empty() && p.first <= joints.back().second + Tolerance)
            joints.back().second = std::max(joints.back().second, p.second);
        else
            joints.push_back(p);
    }
    return joints;
}

// An opening is an axis-aligned rectangle in x, y: corner (x, y), largeur along x, longueur along
// y, closed and anticlockwise. It is not turned with the bearing side.
Polygone rectangle(const TremiePlan &t)
{
    Polygone p;
    bg::append(p.outer(), Point(t.x, t.y));
    bg::append(p.outer(), Point(t.x + t.largeur, t.y));
    bg::append(p.outer(), Point(t.x + t.largeur, t.y + t.longueur));
    bg::append(p.outer(), Point(t.x, t.y + t.longueur));
    bg::append(p.outer(), Point(t.x, t.y));
    return p;
}

bool fini(double x)
{
    return std::isfinite(x);
}

RefusPlan refus(RefusPlan::Genre g, int numero = 0, int autre = 0)
{
    RefusPlan r;
    r.genre = g;
    r.numero = numero;
    r.autre = autre;
    return r;
}

// The first fault of the outline and openings, in the order a dealer corrects them.
RefusPlan verifier(const EntreePlan &e, Polygone &contour)
{
    using G = RefusPlan::Genre;
    // Checks run from counts and product sizes through finite coordinates, extent and repeated
    // points to validity, area, bearing side and openings. contour is filled along the way, and
    // the caller uses it only when no fault is returned.
    const int n = int(e.contour.size());
    if (n < 3)
        return refus(G::TropPeuDePoints);
    if (n > PointsContourMaxi)
        return refus(G::TropDePoints, PointsContourMaxi);
    if (int(e.tremies.size()) > TremiesMaxi)
        return refus(G::TropDeTremies, TremiesMaxi);
    // Written as a negated conjunction so that NaN, for which every comparison is false, is
    // refused too.
    if (!(fini(e.b) && fini(e.lb) && fini(e.c) && e.b > 0 && e.lb > 0 && e.c > 0 && e.nombre >= 1))
        return refus(G::DonneeProduit);
    for (int i = 0; i < n; ++i)
        if (!fini(e.contour[i].x) || !fini(e.contour[i].y))
            return refus(G::CoordonneeNonFinie, i + 1);
    double xmin = e.contour[0].x, xmax = xmin, ymin = e.contour[0].y, ymax = ymin;
    for (const PointPlan &p : e.contour) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    if (!(xmax - xmin <= EtendueContourMaxi && ymax - ymin <= EtendueContourMaxi))
        return refus(G::ContourTropGrand);
    for (int i = 0; i < n; ++i) {
        const PointPlan &a = e.contour[i], &b = e.contour[(i + 1) % n];
        // Consecutive points, and the last with the first, closer than Tolerance; like every
        // number in RefusPlan they are 1-based.
        if (std::hypot(b.x - a.x, b.y - a.y) <= Tolerance)
            return refus(G::PointsConfondus, i + 1, (i + 1) % n + 1);
    }
    for (int i = 0; i < n; ++i)
        bg::append(contour.outer(), Point(e.contour[i].x, e.contour[i].y));
    bg::append(contour.outer(), Point(e.contour[0].x, e.contour[0].y));
    // Boost gives a negative area for a clockwise ring of this anticlockwise type; reversing the
    // closed ring keeps the first point and reverses the order of the rest.
    if (bg::area(contour) < 0)
        std::reverse(contour.outer().begin(), contour.outer().end());

    bg::validity_failure_type faute;
    if (!bg::is_valid(contour, faute)) {
        // Name the first two sides that cross.
        auto cote = [&](int i) {
            return Segment(Point(e.contour[i].x, e.contour[i].y),
                           Point(e.contour[(i + 1) % n].x, e.contour[(i + 1) % n].y));
        };
        // Only non-adjacent sides: j starts two after i, and side 1 with side n is skipped because
        // they share the first point.
        for (int i = 0; i < n; ++i)
            for (int j = i + 2; j < n; ++j)
                if (!(i == 0 && j == n - 1) && bg::intersects(cote(i), cote(j)))
                    return refus(G::ContourCroise, i + 1, j + 1);
        // With no crossing found, points all on one line show up as a zero area.
        if (std::abs(bg::area(contour)) <= 1e-12)
            return refus(G::SurfaceNulle);
        // Neighbours share one point; more is a side folded back on the other.
        for (int i = 0; i < n; ++i) {
            std::vector<Point> communs;
            bg::intersection(cote(i), cote((i + 1) % n), communs);
            if (communs.size() > 1)
                return refus(G::ContourCroise, i + 1, (i + 1) % n + 1);
        }
        // Invalid for a reason none of the above checks names.
        return refus(G::ContourCroise);
    }
    if (std::abs(bg::area(contour)) <= 1e-12)
        return refus(G::SurfaceNulle);
    // appui is the 1-based number of a side, side i running from point i to point i + 1.
    if (e.appui < 1 || e.appui > n)
        return refus(G::AppuiInexistant, e.appui);

    const int m = int(e.tremies.size());
    std::vector<Boite> boites;
    for (int i = 0; i < m; ++i) {
        const TremiePlan &t = e.tremies[i];
        if (!fini(t.x) || !fini(t.y) || !fini(t.largeur) || !fini(t.longueur))
            return refus(G::TremieNonFinie, i + 1);
        // Both sizes must exceed Tolerance, so a negative width or length is refused here.
        if (!(t.largeur > Tolerance && t.longueur > Tolerance))
            return refus(G::TremieVide, i + 1);
        // covered_by lets an opening touch the outline but not pass it.
        if (!bg::covered_by(rectangle(t), contour))
            return refus(G::TremieHorsContour, i + 1);
        boites.emplace_back(Point(t.x, t.y), Point(t.x + t.largeur, t.y + t.longueur));
    }
    for (int i = 0; i < m; ++i)
        for (int j = i + 1; j < m; ++j) {
            Boite commune;
            // Openings may touch; they may not share any surface.
            if (bg::intersection(boites[i], boites[j], commune) && bg::area(commune) > 1e-12)
                return refus(G::TremiesChevauchees, i + 1, j + 1);
        }
    return {};
}

} // namespace

std::string TexteRefusPlan(const RefusPlan &r)
{
    using G = RefusPlan::Genre;
    // numero and autre as text, for the messages that name points, sides or openings.
    const std::string n = std::to_string(r.numero), a = std::to_string(r.autre);
    switch (r.genre) {
    case G::Aucun:
        return {};
    case G::TropPeuDePoints:
        return "Le contour du plancher doit avoir au moins 3 points.";
    case G::CoordonneeNonFinie:
        return "Le point " + n + " du contour n'a pas de coordonnées utilisables (nombre infini ou indéfini).";
    case G::PointsConfondus:
        return "Les points " + n + " et " + a + " du contour sont confondus : retirez l'un des deux.";
    case G::ContourCroise:
        // With numero 0 the crossing sides are unknown, and the message names none.
        if (r.numero > 0)
            return "Le contour du plancher se croise : ses côtés " + n + " et " + a + " se coupent ou se recouvrent.";
        return "Le contour du plancher se croise ou revient sur lui-même.";
    case G::SurfaceNulle:
        return "Le contour du plancher a une surface nulle.";
    case G::AppuiInexistant:
        return "Le côté d'appui " + n + " n'existe pas : le contour a moins de côtés.";
    case G::TremieNonFinie:
        return "La trémie " + n + " n'a pas de position ou de dimensions utilisables (nombre infini ou indéfini).";
    case G::TremieVide:
        return "La trémie " + n + " doit avoir une largeur et une longueur de plus de 0 m.";
    case G::TremieHorsContour:
        return "La trémie " + n + " sort du contour du plancher.";
    case G::TremiesChevauchees:
        return "Les trémies " + n + " et " + a + " se chevauchent.";
    case G::ContourTropEtroit:
        return "Le contour du plancher est trop étroit pour une nervure dans le sens du côté d'appui.";
    case G::TropDePoints:
        return "Le contour du plancher a plus de " + n + " points.";
    case G::ContourTropGrand:
        return "Le contour du plancher s'étend sur plus de 1 000 m : vérifiez ses coordonnées (en m).";
    case G::TropDeTremies:
        return "Le plancher a plus de " + n + " trémies.";
    case G::DonneeProduit:
        return "La poutrelle ou l'entrevous n'a pas de dimensions utilisables (largeur ou coupe).";
    }
    return {};
}

int FilesEtais(double portee, bool etaye, bool acoustique)
{
    // Example: a 4 m span gives one row, or two when acoustique is set; from 5.5 m any propped
    // span gives two.
    if (!etaye)
        return 0;
    if (acoustique)
        return portee < 2.65 ? 1 : 2;
    return portee < 5.5 ? 1 : 2;
}

double LongueurCommande(double portee)
{
    // In tenths of a metre; a length on a tenth within a micrometre stays
    // there (5.30 is 53.000000000000007 tenths in a double).
    const double dixiemes = (portee + 2 * AppuiPoutrelle) * 10.0;
    // Span plus one bearing at each end, rounded up to the tenth. The 1e-5 tenth keeps that float
    // at 5.3 rather than 5.4, while 5.31 still becomes 5.4.
    return std::ceil(dixiemes - 1e-5) / 10.0;
}

int EtaisDeLaFile(double longueur)
{
    // Spaces no longer than EcartEtaisMaxi with a prop at each end: a length of exactly k spaces
    // gives k + 1 props, and the 1e-9 keeps rounding from adding one.
    return int(std::ceil(longueur / EcartEtaisMaxi - 1e-9)) + 1;
}

bool PoserPlancher(const EntreePlan &e, ResultatPlan &res, RefusPlan &r)
{
    // Cleared first so a refusal returns an empty result.
    res = ResultatPlan();
    Polygone contourXY;
    r = verifier(e, contourXY);
    if (r)
        return false;

    // The frame, from the bearing side as given.
    const int n = int(e.contour.size());
    // Side appui runs from point appui − 1 to the next, wrapping to the first. verifier has
    // refused repeated points, so lc is positive.
    const PointPlan &p1 = e.contour[e.appui - 1], &p2 = e.contour[e.appui % n];
    const double lc = std::hypot(p2.x - p1.x, p2.y - p1.y);
    Repere rep;
    rep.ux = (p2.x - p1.x) / lc;
    rep.uy = (p2.y - p1.y) / lc;

    Polygone contour;
    // A rotation, so the anticlockwise order verifier gave contourXY holds in s, t.
    for (const Point &p : contourXY.outer())
        bg::append(contour.outer(), rep.versST(p.x(), p.y()));
    Polygones tremies;
    for (const TremiePlan &t : e.tremies) {
        Polygone q;
        const Polygone r = rectangle(t);
        for (const Point &p : r.outer())
            bg::append(q.outer(), rep.versST(p.x(), p.y()));
        // Each rotated opening is oriented and merged with the others; touching openings become
        // one area.
        bg::correct(q);
        Polygones u;
        bg::union_(tremies, q, u);
        tremies = std::move(u);
    }
    Polygones pose;
    // pose is where joists and blocks can lie: the outline less the openings.
    bg::difference(contour, tremies, pose);

    double smin = contour.outer().front().x(), smax = smin;
    double tmin = contour.outer().front().y(), tmax = tmin;
    for (const Point &p : contour.outer()) {
        smin = std::min(smin, p.x());
        smax = std::max(smax, p.x());
        tmin = std::min(tmin, p.y());
        tmax = std::max(tmax, p.y());
    }
    const double W = smax - smin;
    const double a = e.lb + e.b;
    // Block bay, rib, block bay … so lb + K·a ≤ W. Example with b = 0.10, lb = 0.46 and W = 20: a
    // = 0.56 and (20 − 0.46) / 0.56 ≈ 34.9, so K = 34 ribs.
    const int K = int(std::floor((W - e.lb) / a + 1e-9));
    if (K < 1) {
        r = refus(RefusPlan::Genre::ContourTropEtroit);
        return false;
    }
    // Width left over, halved into an edge strip (rive) on each side. In the example g = 20 − 0.46
    // − 19.04 = 0.50, so rive = 0.25; the max absorbs the 1e-9 allowance in K.
    const double g = std::max(0.0, W - e.lb - K * a);
    const int nombre = int(e.nombre);

    res.entraxe = net(a);
    res.largeurNervure = net(e.b);
    res.lignes = K;
    res.rive = net(g / 2);
    res.largeur = net(W);
    res.u = {rep.ux, rep.uy};
    res.v = {-rep.uy, rep.ux};
    // Areas are rounded to the square millimetre (1e-6 m²).
    res.surfacePosee = std::round(bg::area(pose) * 1e6) / 1e6;

    // The outline grown by the bearing on every side, corners mitred.
    {
        Polygones grand;
        // Only the outline is grown; openings are taken out at their own size in x, y.
        bg::buffer(contourXY, grand, bg::strategy::buffer::distance_symmetric<double>(AppuiPoutrelle),
                   bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_miter(),
                   bg::strategy::buffer::end_flat(), bg::strategy::buffer::point_square());
        Polygones tremiesXY;
        for (const TremiePlan &t : e.tremies) {
            Polygones u;
            Polygone q = rectangle(t);
            bg::correct(q);
            bg::union_(tremiesXY, q, u);
            tremiesXY = std::move(u);
        }
        Polygones chiffre;
        bg::difference(grand, tremiesXY, chiffre);
        // To the square millimetre: the growth's re-entrant corners come out a
        // few tenths of a square millimetre off.
        res.surfaceAChiffrer = std::round(bg::area(chiffre) * 1e6) / 1e6;
    }

    // Ribs and their joists.
    std::vector<double> sNervure(K);
    struct PointEtai {
        double t;
        int nervure;
    };
    std::vector<PointEtai> points;
    std::vector<std::vector<std::pair<double, double>>> parNervure(K);
    for (int k = 0; k < K; ++k) {
        // Rib centre: edge strip, first block bay, half a rib, then one spacing per rib; in the
        // example rib 0 lies 0.25 + 0.46 + 0.05 = 0.76 m from smin.
        const double s = smin + g / 2 + e.lb + e.b / 2 + k * a;
        sNervure[k] = s;
        parNervure[k] = morceaux(pose, s, tmin, tmax);
        for (const auto &[t1, t2] : parNervure[k]) {
            PoutrellePlan p;
            // Marks run across all ribs, rib by rib and along t within a rib.
            p.repere = "P" + std::to_string(res.poutrelles.size() + 1);
            p.nervure = k;
            p.s = {rep.versXY(s, t1), rep.versXY(s, t2)};
            const double L = t2 - t1;
            p.portee = net(L);
            p.longueur = LongueurCommande(L);
            p.nombre = nombre;
            p.filesEtais = FilesEtais(L, e.etaye, e.acoustique);
            // Prop points split the span evenly: mid-span for one row, thirds for two.
            for (int i = 1; i <= p.filesEtais; ++i)
                points.push_back({t1 + i * L / (p.filesEtais + 1), k});
            res.poutrelles.push_back(p);
        }
    }

    // Prop rows: the points at one place along the joists on neighbouring
    // ribs are carried by one row across them.
    std::sort(points.begin(), points.end(), [](const PointEtai &x, const PointEtai &y) { return x.t < y.t; });
    for (size_t i = 0; i < points.size();) {
        size_t j = i + 1;
        // Chained: each point within ToleranceFile of the previous joins the group, so a group can
        // spread wider than the tolerance.
        while (j < points.size() && points[j].t - points[j - 1].t <= ToleranceFile)
            ++j;
        std::vector<PointEtai> groupe(points.begin() + i, points.begin() + j);
        std::sort(groupe.begin(), groupe.end(),
                  [](const PointEtai &x, const PointEtai &y) { return x.nervure < y.nervure; });
        for (size_t d = 0; d < groupe.size();) {
            size_t f = d + 1;
            // Ribs next to one another, or the same rib, share one row; a gap starts another, so
            // ribs 3, 4, 5 and 8 give rows 3–5 and 8.
            while (f < groupe.size() && groupe[f].nervure - groupe[f - 1].nervure <= 1)
                ++f;
            // The row takes the t of its lowest-numbered rib's point.
            const double t = groupe[d].t;
            // From the near face of the first rib to the far face of the last; for three ribs that
            // is 2a + b.
            const double s1 = sNervure[groupe[d].nervure] - e.b / 2;
            const double s2 = sNervure[groupe[f - 1].nervure] + e.b / 2;
            EtaisPlan file;
            file.s = {rep.versXY(s1, t), rep.versXY(s2, t)};
            file.longueur = net(s2 - s1);
            file.nombre = EtaisDeLaFile(s2 - s1);
            res.nombreEtais += file.nombre;
            res.etais.push_back(file);
            d = f;
        }
        i = j;
    }

    // Blocks along each bay's centre line.
    for (int j = 0; j <= K; ++j) {
        // K + 1 bay centre lines, the first between the edge strip and rib 0, the last past rib K
        // − 1.
        const double s = smin + g / 2 + e.lb / 2 + j * a;
        for (const auto &[t1, t2] : morceaux(pose, s, tmin, tmax)) {
            EntrevousPlan ev;
            ev.travee = j;
            ev.s = {rep.versXY(s, t1), rep.versXY(s, t2)};
            const double l = t2 - t1;
            ev.longueur = net(l);
            // Whole blocks and at most one cut block per piece: 4.5 m of bay with 0.20 m blocks
            // gives 22 whole and 1 cut.
            ev.entiers = int(std::floor(l / e.c + 1e-9));
            ev.coupes = l - ev.entiers * e.c > 1e-6 ? 1 : 0;
            res.entrevousEntiers += ev.entiers;
            res.entrevousCoupes += ev.coupes;
            res.entrevous.push_back(ev);
        }
    }

    // Trimmers: each side of an opening where joists end carries them, from
    // the last rib that passes by the opening on one side to the first on the
    // other (or to the outline where no rib passes on that side).
    for (int m = 0; m < int(e.tremies.size()); ++m) {
        const Polygone q = rectangle(e.tremies[m]);
        // The four corners without the closing point, turned into s, t; sa to sb is the opening's
        // extent across the ribs.
        std::vector<Point> coins;
        for (int i = 0; i < 4; ++i)
            coins.push_back(rep.versST(q.outer()[i].x(), q.outer()[i].y()));
        double sa = coins[0].x(), sb = sa;
        for (const Point &c : coins) {
            sa = std::min(sa, c.x());
            sb = std::max(sb, c.x());
        }
        for (int cote = 0; cote < 4; ++cote) {
            Point A = coins[cote], B = coins[(cote + 1) % 4];
            if (A.x() > B.x())
                std::swap(A, B);
            if (B.x() - A.x() <= Tolerance)
                continue; // along the joists: it cuts none
            // t on the side's line at s, linear between A and B; when the bearing side is askew,
            // an opening's side is slanted in s, t.
            auto tSur = [&](double s) { return A.y() + (s - A.x()) / (B.x() - A.x()) * (B.y() - A.y()); };
            bool coupe = false;
            // A side gets a trimmer only if a rib strictly inside its s range has a joist ending
            // on it within 1e-6 m.
            for (int k = 0; k < K && !coupe; ++k) {
                const double s = sNervure[k];
                if (s <= A.x() + Tolerance || s >= B.x() - Tolerance)
                    continue;
                const double t = tSur(s);
                for (const auto &[t1, t2] : parNervure[k])
                    if (std::abs(t1 - t) < 1e-6 || std::abs(t2 - t) < 1e-6) {
                        coupe = true;
                        break;
                    }
            }
            if (!coupe)
                continue;
            // The ribs on either side of the opening.
            double s1 = -1e300, s2 = 1e300;
            // s1 is the last rib at or before the opening's near extent and s2 the first at or
            // after its far extent; ±1e300 stays when no rib lies on that side.
            for (int k = 0; k < K; ++k) {
                if (sNervure[k] <= sa + Tolerance)
                    s1 = std::max(s1, sNervure[k]);
                if (sNervure[k] >= sb - Tolerance)
                    s2 = std::min(s2, sNervure[k]);
            }
            // Within the piece of the side's line inside the outline.
            Ligne droite;
            // The side's line reaches past the outline by its width plus 1 m each way before being
            // clipped to it.
            const double marge = (smax - smin) + 1.0;
            droite.push_back(Point(smin - marge, tSur(smin - marge)));
            droite.push_back(Point(smax + marge, tSur(smax + marge)));
            Lignes dedans;
            bg::intersection(droite, contour, dedans);
            const double milieu = (A.x() + B.x()) / 2;
            for (const Ligne &piece : dedans) {
                double d = piece.front().x(), f = d;
                for (const Point &p : piece) {
                    d = std::min(d, p.x());
                    f = std::max(f, p.x());
                }
                // Only the piece holding the side's midpoint bounds the trimmer, so it stops at
                // the outline when that is nearer than a rib.
                if (d <= milieu + Tolerance && milieu <= f + Tolerance) {
                    s1 = std::max(s1, d);
                    s2 = std::min(s2, f);
                }
            }
            // Skipped when a bound is still missing or the trimmer would have no length.
            if (s1 < -1e299 || s2 > 1e299 || s2 - s1 <= Tolerance)
                continue;
            ChevetrePlan c;
            c.tremie = m;
            c.s = {rep.versXY(s1, tSur(s1)), rep.versXY(s2, tSur(s2))};
            // Measured along the side, so a slanted side gives a longer trimmer than s2 − s1.
            c.longueur = net(std::hypot(s2 - s1, tSur(s2) - tSur(s1)));
            res.chevetres.push_back(c);
        }
    }

    // Bill of quantities.
    std::map<double, int, std::greater<double>> parLongueur;
    // Longest first; joists of equal ordered length add their nombre.
    for (const PoutrellePlan &p : res.poutrelles)
        parLongueur[p.longueur] += p.nombre;
    for (const auto &[l, nb] : parLongueur)
        res.quantitePoutrelles.push_back({l, nb});
    std::map<double, int, std::greater<double>> chevetres;
    // Trimmers are ordered by the millimetre.
    for (const ChevetrePlan &c : res.chevetres)
        chevetres[std::round(c.longueur * 1000) / 1000] += 1;
    for (const auto &[l, nb] : chevetres)
        res.quantiteChevetres.push_back({l, nb});

    // The outline goes back in x, y as verifier left it: anticlockwise, so a clockwise input
    // returns with its first point kept and the rest in reverse order.
    for (const Point &p : contourXY.outer())
        res.contour.push_back(netPoint({p.x(), p.y()}));
    res.contour.pop_back(); // closing point
    // Each opening as its four corners in rectangle's order, the order DessinerPlan relies on to
    // cross it out.
    for (const TremiePlan &t : e.tremies) {
        std::vector<PointPlan> q;
        const Polygone r = rectangle(t);
        for (const Point &p : r.outer())
            q.push_back(netPoint({p.x(), p.y()}));
        q.pop_back();
        res.tremies.push_back(q);
    }
    return true;
}

} // namespace tavo::chiffrage
