/*
 * Turns a hat-steel section and length into the site text, choosing the smallest pair of bars
 * whose limit the section stays strictly under. For example, As = 2.0 is not under 1.57 but is
 * under 2.26, so it gives "2 barres HA 12".
 */
#include "AciersChapeau.h"

#include "Decimales.h"

namespace tavo::poutres {

std::string FormaterAcier(double valeur, char separateurDecimal)
{
    return "  " + tavo::FormaterDecimales(valeur, 2, separateurDecimal);
}

std::string TexteAcierChapeau(double As, double longueur, char sep)
{
    const std::string l = FormaterAcier(longueur, sep);
    if (As < 0)
        return "erreur";
    // The comparisons are strict, so a section of exactly 1.57 cm² already moves up to HA 12.
    if (As < LimiteHA10)
        return "2 barres HA 10  Longueur:" + l + "m";
    if (As < LimiteHA12)
        return "2 barres HA 12  Longueur:" + l + "m";
    if (As < LimiteHA14)
        return "2 barres HA 14  Longueur:" + l + "m";
    if (As < LimiteHA16)
        return "2 barres HA 16  Longueur:" + l + "m";
    return "section:" + FormaterAcier(As, sep) + " cm²  Longueur:" + l + "m";
}

} // namespace tavo::poutres
