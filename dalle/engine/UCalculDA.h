#pragma once
// Slab engine shared by the hollow-core slab tool (slabs 1.20 m wide) and the
// wide-slab tool (slabs 0.60 m wide).
//
// A catalogue row of CaractDA is one slab type with one topping thickness. For
// the current row, EffectuerLesCalculs runs the ten computations in a fixed
// order (moments, deflections, shear) and VoirSiLaDalleEstBonne compares every
// computed value with the row's resisting value; the first row that passes is
// the answer. RechercherLaDalle walks the rows in catalogue order.
//
// Units: span in m, loads in daN/m2, slab width in m, moments in daN.m per slab,
// shear in daN per slab, moduli in MPa, second moments of area in cm4, topping
// thickness in cm, deflections in m. The formulas are written up in FORMULES.md.
//
// Every routine but PuissanceDix returns true when the computation succeeded and
// false when an arithmetic fault occurred (division by zero, invalid operation,
// overflow): the row is then rejected silently. Plain C++: no Qt, no database.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tavo::dalle {

// Widths of the two families of slabs (m).
inline constexpr double LargeurDalleAlveolee = 1.2;
inline constexpr double LargeurPortane = 0.6;

// Marker carried in the designation of the wide-slab rows.
inline constexpr const char *MarqueurPortane = "PN";

// The two tools that share the engine: only the width and the row filter differ.
enum class Famille {
    DallesAlveolees, // rows whose Type does not contain "PN", b = 1.20 m
    Portanes         // rows whose Type contains "PN", b = 0.60 m
};

[[nodiscard]] double LargeurDe(Famille famille) noexcept;

// One row of the catalogue table CaractDA (fields read by name).
struct CaractDA {
    int Num_Ordre = 0; // order number, no role in the checks
    std::string Type;  // slab designation
    double G1 = 0;     // self-weight components (daN/m2)
    double G2 = 0;
    double AlphaI = 0; // multipliers of G1 + G2 in the stress moments
    double AlphaE = 0;
    double MuR = 0; // resisting moments (daN.m per slab)
    double MeR = 0;
    double MraRs = 0;
    double MraRe = 0;
    double MraRi = 0;
    double MfrR = 0;
    double MqpR = 0;
    double MpR = 0;
    double Vu2 = 0; // resisting shear forces (daN per slab)
    double Vu3 = 0;
    double Evd = 0; // modulus (MPa) and second moment (cm4) of the bare slab
    double Id = 0;
    double Evm = 0; // modulus (MPa) and second moment (cm4) with topping
    double Im = 0;
    double Fe = 0;       // prestress moment whose curvature lifts the slab (N.m)
    double M = 0;        // moment added in the long-term deflection with topping (N.m)
    double Ki = 0;       // informative, no role in the checks
    double Ep_Table = 0; // topping thickness the row is valid for (cm), 0 without
};

// Inputs given by the screen.
struct DonneesDalle {
    double Portee = 0;  // L (m)
    double G = 0;       // superimposed permanent load (daN/m2)
    double Q = 0;       // imposed load (daN/m2)
    double Psi1 = 1;    // frequent coefficient
    double Psi2 = 1;    // quasi-permanent coefficient
    double EpTable = 0; // e_t, topping thickness (cm), 0 without topping
    double Kf = 1;      // 1 for fragile supported works, 2 for non-fragile
};

// Values computed for one row, kept so that the window, the report and the
// command line read the same numbers.
struct ValeursDalle {
    double Mu = 0, Me = 0, MraS = 0, MraE = 0, MraI = 0, Mfr = 0, Mqp = 0, Mp = 0;
    double Vu = 0;
    double f1 = 0, f2 = 0, fadm = 0;
    double k0 = 0, k1 = 0, k2 = 0;
};

// The ten computations.
bool CalculMu(double L, double b, double Q, double G, double G1, double G2, double &Mu);
bool CalculMe(double L, double b, double EpTable, double G1, double G2, double &Me);
bool CalculMra(double L, double b, double Q, double G, double G1, double G2, double AlphaE, double AlphaI, double &MraS,
               double &MraE, double &MraI);
bool CalculMfr(double L, double b, double Q, double G, double G1, double G2, double AlphaE, double Psi1, double &Mfr);
bool CalculMqp(double L, double b, double Q, double G, double G1, double G2, double AlphaE, double Psi2, double &Mqp);
bool CalculMp(double L, double b, double G, double G1, double G2, double AlphaE, double &Mp);
bool CalculFlecheExploitation(double L, double b, double Q, double EpTable, double Evd, double Evm, double Id,
                              double Im, double &f1);
bool CalculFlecheDifferee(double L, double b, double Q, double G, double G1, double G2, double Psi2, double EpTable,
                          double Evd, double Evm, double Id, double Im, double Fe, double M, double &f2);
bool CalculFlecheAdmissible(double L, double Kf, double &fadm);
bool CalculVu(double L, double b, double Q, double G, double G1, double G2, double &Vu);

// x . 10^n
[[nodiscard]] double PuissanceDix(double x, int n);

// Creep coefficients of the long-term deflection, chosen on every call from the
// share of the superimposed load in the quasi-permanent load.
void CoefficientsDifferes(double G, double G1, double G2, double Psi2, double Q, double &k0, double &k1, double &k2);

// Runs the ten computations in order for one row and stops at the first failure.
bool EffectuerLesCalculs(const DonneesDalle &d, const CaractDA &ligne, double b, ValeursDalle &v);

// Acceptance test of a computed row: type filter, topping match, then every
// resistance strictly above its action.
[[nodiscard]] bool VoirSiLaDalleEstBonne(const DonneesDalle &d, const CaractDA &ligne, const ValeursDalle &v,
                                         Famille famille);

// Called between candidates so that a window can let its events run.
using EntreCandidats = std::function<void(std::size_t indice)>;

// Walks the rows in the order given and returns the index of the first row that
// passes (its values in v), or -1 when none does.
[[nodiscard]] long RechercherLaDalle(const DonneesDalle &d, const std::vector<CaractDA> &lignes, Famille famille,
                                     ValeursDalle &v, const EntreCandidats &entreCandidats = {});

} // namespace tavo::dalle
