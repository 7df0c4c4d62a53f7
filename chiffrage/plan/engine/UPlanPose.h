#pragma once
// Laying and propping plan of a beam-and-block floor.
//
// From the floor's outline, the side it bears on and its openings, the plan
// places the ribs (joists laid side by side), the rows of blocks between them
// and the rows of props under them, and counts what must be delivered.
//
// Frame: u is the bearing side's direction (from its first point to its
// second), v is u turned a quarter turn anticlockwise; the joists run along v.
// The ribs are spaced a = lb + b apart across u: the outline's width W along u
// takes K = floor((W − lb) / a) ribs, and what is left, g = W − lb − K·a, is
// split into two edge strips of g / 2 against the walls parallel to the joists.
// Rib k lies at g/2 + lb + b/2 + k·a from the outline's lowest point along u.
//
// Plain C++ (no Qt); the polygon work (validity, difference, intersection,
// mitred growth) is Boost.Geometry's.

#include <string>
#include <vector>

namespace tavo::chiffrage {

struct PointPlan {
    double x = 0;
    double y = 0;
};

// An opening ("trémie"): a rectangle with sides along x and y, `largeur`
// along x and `longueur` along y from its corner (x, y).
struct TremiePlan {
    double x = 0;
    double y = 0;
    double largeur = 0;
    double longueur = 0;
};

// The bearing length of a joist on each of its supports, m.
inline constexpr double AppuiPoutrelle = 0.05;
// The greatest distance between two props of one row, m.
inline constexpr double EcartEtaisMaxi = 1.50;

struct EntreePlan {
    std::vector<PointPlan> contour; // either orientation, not crossing itself
    int appui = 1;                  // number of the bearing side, from 1
    std::vector<TremiePlan> tremies;
    double nombre = 1; // joists per rib: 1 single, 2 paired
    double b = 0.10;   // rib width, m (the joists of one rib)
    double lb = 0.46;  // clear bay between two ribs, m
    double c = 0.20;   // length of one block along the rib, m
    bool acoustique = false;
    bool etaye = true;
};

struct SegmentPlan {
    PointPlan a, b;
};

struct PoutrellePlan {
    std::string repere;  // P1, P2, …
    int nervure = 0;     // rib, from 0
    SegmentPlan s;       // from the end with the smaller v to the other
    double portee = 0;   // length between the supports, m
    double longueur = 0; // length to order: span plus both bearings, up to the next 0.10 m
    int nombre = 1;
    int filesEtais = 0;
};

struct EntrevousPlan {
    int travee = 0; // bay, from 0 (bay 0 lies between the first edge strip and rib 0)
    SegmentPlan s;  // along the bay's centre line
    double longueur = 0;
    int entiers = 0;
    int coupes = 0;
};

struct EtaisPlan {
    SegmentPlan s; // across the ribs it carries, from the first rib's outer edge to the last's
    double longueur = 0;
    int nombre = 0;
};

struct ChevetrePlan {
    int tremie = 0; // from 0
    SegmentPlan s;
    double longueur = 0;
};

struct QuantitePoutrelles {
    double longueur = 0;
    int nombre = 0;
};

struct QuantiteChevetres {
    double longueur = 0; // to the millimetre
    int nombre = 0;
};

struct ResultatPlan {
    double surfacePosee = 0;
    double surfaceAChiffrer = 0;
    double entraxe = 0;
    double largeurNervure = 0;
    int lignes = 0;     // K
    double rive = 0;    // g / 2
    double largeur = 0; // W, along u
    PointPlan u, v;
    std::vector<PoutrellePlan> poutrelles;
    std::vector<EntrevousPlan> entrevous;
    std::vector<EtaisPlan> etais;
    std::vector<ChevetrePlan> chevetres;
    // Bill of quantities: joists by length to order (longest first), blocks,
    // props, trimmers by length.
    std::vector<QuantitePoutrelles> quantitePoutrelles;
    int entrevousEntiers = 0;
    int entrevousCoupes = 0;
    int nombreEtais = 0;
    std::vector<QuantiteChevetres> quantiteChevetres;
    // For the drawings: the outline anticlockwise as given (first point first
    // when it was already anticlockwise) and the openings as rectangles.
    std::vector<PointPlan> contour;
    std::vector<std::vector<PointPlan>> tremies;
};

// Why an outline cannot be laid. `numero` counts from 1 (the point, the side
// or the opening the message names); `autre` is the second side or opening.
struct RefusPlan {
    enum class Genre {
        Aucun,
        TropPeuDePoints,
        CoordonneeNonFinie, // numero: point
        PointsConfondus,    // numero: point, equal to the next
        ContourCroise,      // numero, autre: sides
        SurfaceNulle,
        AppuiInexistant,    // numero: the side asked
        TremieNonFinie,     // numero: opening
        TremieVide,         // numero: opening (no width or no length)
        TremieHorsContour,  // numero: opening
        TremiesChevauchees, // numero, autre: openings
        ContourTropEtroit,
        TropDePoints,     // numero: the most accepted
        TropDeTremies,    // numero: the most accepted
        ContourTropGrand, // beyond EtendueContourMaxi
        DonneeProduit     // rib width, bay or block length not a positive finite number
    };
    Genre genre = Genre::Aucun;
    int numero = 0;
    int autre = 0;
    explicit operator bool() const { return genre != Genre::Aucun; }
};

// The French sentence of a refusal (UTF-8).
std::string TexteRefusPlan(const RefusPlan &refus);

// What one plan accepts: far above any real floor, low enough that the
// checks of a hostile document stay quick.
inline constexpr int PointsContourMaxi = 2000;
// The largest extent of an outline along x or y, m.
inline constexpr double EtendueContourMaxi = 1000.0;
inline constexpr int TremiesMaxi = 500;

// Props per joist: 0 when not propped; else for the acoustic build-up 1 under
// 2.65 m and 2 from there, for every other 1 under 5.5 m and 2 from there.
int FilesEtais(double portee, bool etaye, bool acoustique);
// Length to order: the span and both bearings, rounded up to the next 0.10 m
// (a length already on a tenth stays: 5.20 + 0.10 gives 5.30).
double LongueurCommande(double portee);
// Props of a row: one at each end, at most EcartEtaisMaxi apart.
int EtaisDeLaFile(double longueur);

// Lays the floor. False with the refusal when the input cannot be laid;
// the result is then empty.
bool PoserPlancher(const EntreePlan &entree, ResultatPlan &resultat, RefusPlan &refus);

} // namespace tavo::chiffrage
