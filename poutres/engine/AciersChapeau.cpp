#include "AciersChapeau.h"

#include <cmath>
#include <cstdio>

namespace tavo::poutres {

std::string FormaterDecimales(double valeur, int decimales, char separateurDecimal)
{
    if (std::isnan(valeur))
        return "NAN";
    if (std::isinf(valeur))
        return valeur < 0 ? "-INF" : "INF";
    decimales = decimales < 0 ? 0 : (decimales > 60 ? 60 : decimales);

    // The exact binary value with enough decimals to decide the rounding.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.60f", std::fabs(valeur));
    std::string chiffres;
    int point = 0;
    // The C library writes the decimal point of the process's locale: any
    // character that is not a digit is taken for it.
    for (const char *p = buf; *p; ++p) {
        if (*p >= '0' && *p <= '9')
            chiffres.push_back(*p);
        else
            point = static_cast<int>(chiffres.size());
    }

    // Keep point + decimales digits and round half away from zero on the next one.
    std::string garde = chiffres.substr(0, static_cast<size_t>(point + decimales));
    if (chiffres[static_cast<size_t>(point + decimales)] >= '5') {
        int i = static_cast<int>(garde.size()) - 1;
        for (; i >= 0; --i) {
            if (garde[static_cast<size_t>(i)] == '9') {
                garde[static_cast<size_t>(i)] = '0';
            } else {
                ++garde[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            garde.insert(garde.begin(), '1');
            ++point;
        }
    }

    std::string entier = garde.substr(0, static_cast<size_t>(point));
    const std::string fraction = garde.substr(static_cast<size_t>(point));
    const size_t premier = entier.find_first_not_of('0');
    entier = (premier == std::string::npos) ? "0" : entier.substr(premier);

    const bool nul = entier == "0" && fraction.find_first_not_of('0') == std::string::npos;
    std::string texte = (valeur < 0 && !nul) ? "-" : "";
    texte += entier;
    if (decimales > 0) {
        texte.push_back(separateurDecimal);
        texte += fraction;
    }
    return texte;
}

std::string FormaterAcier(double valeur, char separateurDecimal)
{
    return "  " + FormaterDecimales(valeur, 2, separateurDecimal);
}

std::string TexteAcierChapeau(double As, double longueur, char sep)
{
    const std::string l = FormaterAcier(longueur, sep);
    if (As < 0)
        return "erreur";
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
