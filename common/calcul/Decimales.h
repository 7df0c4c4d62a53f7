#pragma once
// Decimal texts of numbers, shared by the engines and by the screens, reports
// and command lines (Formatage.h brings them to the Qt side): the one writer
// of masks and fixed decimals of the suite.
//
// Values are rounded half away from zero on the exact decimal value of the
// double: 1.005 (a little less) gives "1.00", 0.125 gives "0.13".
//
// No Qt, no database.

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

namespace detail {

// Decides |v| rounded to `decimales` places without writing the exact value
// when the product by the power of ten is small enough for its rounding error
// (below 1e-8) to leave a tie undecided: the value in units of the last place.
// False when the exact decimal expansion is needed.
inline bool UnitesRapides(double av, int decimales, unsigned long long &unites)
{
    if (decimales < 0 || decimales > 8)
        return false;
    double p = 1;
    for (int i = 0; i < decimales; ++i)
        p *= 10;
    const double y = av * p;
    if (!(y < 1e8))
        return false;
    const double entier = std::floor(y);
    const double reste = y - entier;
    if (std::fabs(reste - 0.5) <= 1e-6)
        return false;
    unites = static_cast<unsigned long long>(reste > 0.5 ? entier + 1.0 : entier);
    return true;
}

// The same digits as ChiffresArrondis, always from the exact decimal expansion
// of |v|.
inline void ChiffresExacts(double v, int decimales, std::string &entiers, std::string &fraction)
{
    v = std::fabs(v);
    // The exact binary value written with enough decimals to decide the tie:
    // doubles in our range never need more than 60 fraction digits for that.
    // std::to_chars ignores the C locale (a French program writes "," with printf).
    char buf[512];
    const auto fin = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 60).ptr;
    std::string s(buf, fin);
    const auto point = s.find('.');
    std::string ent = s.substr(0, point);
    std::string frac = point == std::string::npos ? std::string() : s.substr(point + 1);
    std::string garde = frac.size() > size_t(decimales) ? frac.substr(decimales) : std::string();
    frac = frac.substr(0, std::min<size_t>(frac.size(), size_t(decimales)));
    while (frac.size() < size_t(decimales))
        frac.push_back('0');
    if (!garde.empty() && garde[0] >= '5') {
        // carry through fraction then integer digits
        std::string tout = ent + frac;
        int i = int(tout.size()) - 1;
        while (i >= 0) {
            if (tout[i] == '9') {
                tout[i] = '0';
                --i;
            } else {
                ++tout[i];
                break;
            }
        }
        if (i < 0)
            tout.insert(tout.begin(), '1');
        ent = tout.substr(0, tout.size() - frac.size());
        frac = tout.substr(tout.size() - frac.size());
    }
    // strip leading zeros of the integer part ("0" stays empty: the mask decides)
    const size_t nz = ent.find_first_not_of('0');
    entiers = nz == std::string::npos ? std::string() : ent.substr(nz);
    fraction = frac;
}

} // namespace detail

// Digits of |v| rounded half away from zero to `decimales` places: the integer
// digits without leading zeros (empty for a value below one) and exactly
// `decimales` fraction digits.
inline void ChiffresArrondis(double v, int decimales, std::string &entiers, std::string &fraction)
{
    unsigned long long unites = 0;
    if (!detail::UnitesRapides(std::fabs(v), decimales, unites)) {
        detail::ChiffresExacts(v, decimales, entiers, fraction);
        return;
    }
    char buf[32];
    const auto fin = std::to_chars(buf, buf + sizeof buf, unites).ptr;
    std::string s(buf, fin);
    if (s.size() < size_t(decimales) + 1)
        s.insert(0, size_t(decimales) + 1 - s.size(), '0');
    entiers = s.substr(0, s.size() - size_t(decimales));
    fraction = s.substr(s.size() - size_t(decimales));
    const size_t nz = entiers.find_first_not_of('0');
    entiers = nz == std::string::npos ? std::string() : entiers.substr(nz);
}

// Applies a display mask such as "#####0.00", "# ##0" or "### ### ### ##0.00"
// (UTF-8): "#" an optional digit, "0" a forced digit, "." the decimal point
// written as `separateur`, any other character written as it stands. Digits
// fill the placeholders from the right, extra ones go before the first; an
// optional decimal is written only when it or a later one is not zero. Empty
// for a value that is not finite.
inline std::string AppliquerMasque(std::string_view masque, double valeur, std::string_view separateur)
{
    if (!std::isfinite(valeur))
        return std::string();
    const size_t posPoint = masque.find('.');
    const std::string_view masqueEntier = posPoint == std::string_view::npos ? masque : masque.substr(0, posPoint);
    const std::string_view masqueFraction
        = posPoint == std::string_view::npos ? std::string_view() : masque.substr(posPoint + 1);
    auto place = [](char c) { return c == '0' || c == '#'; };

    int decimales = 0; // placeholders after the point
    for (char c : masqueFraction)
        if (place(c))
            ++decimales;

    std::string entiers, fraction;
    ChiffresArrondis(valeur, decimales, entiers, fraction);
    const bool negatif = valeur < 0 && (!entiers.empty() || fraction.find_first_not_of('0') != std::string::npos);

    // Integer part, from the right.
    int premierPlace = -1;
    for (size_t i = 0; i < masqueEntier.size(); ++i)
        if (place(masqueEntier[i])) {
            premierPlace = int(i);
            break;
        }
    std::string sortieEntier;
    int k = int(entiers.size()) - 1;
    for (int i = int(masqueEntier.size()) - 1; i >= 0; --i) {
        const char c = masqueEntier[size_t(i)];
        if (place(c)) {
            if (k >= 0)
                sortieEntier.insert(sortieEntier.begin(), entiers[size_t(k--)]);
            else if (c == '0')
                sortieEntier.insert(sortieEntier.begin(), '0');
            if (i == premierPlace && k >= 0) {
                sortieEntier.insert(0, entiers, 0, size_t(k) + 1);
                k = -1;
            }
        } else {
            sortieEntier.insert(sortieEntier.begin(), c);
        }
    }
    if (premierPlace < 0 && !entiers.empty())
        sortieEntier.append(entiers);

    // Fraction part.
    std::string sortieFraction;
    if (posPoint != std::string_view::npos) {
        std::vector<bool> garder(fraction.size(), false);
        bool suiteUtile = false;
        int idx = int(fraction.size()) - 1;
        for (int i = int(masqueFraction.size()) - 1; i >= 0; --i) {
            const char c = masqueFraction[size_t(i)];
            if (!place(c))
                continue;
            if (fraction[size_t(idx)] != '0' || c == '0')
                suiteUtile = true;
            garder[size_t(idx)] = suiteUtile;
            --idx;
        }
        idx = 0;
        bool unChiffre = false;
        for (char c : masqueFraction) {
            if (place(c)) {
                if (garder[size_t(idx)]) {
                    sortieFraction.push_back(fraction[size_t(idx)]);
                    unChiffre = true;
                }
                ++idx;
            } else {
                sortieFraction.push_back(c);
            }
        }
        if (unChiffre)
            sortieFraction.insert(0, separateur);
        else
            sortieFraction.clear();
    }

    std::string resultat = sortieEntier + sortieFraction;
    if (negatif) {
        // the sign goes just before the first digit
        size_t i = 0;
        while (i < resultat.size() && !(resultat[i] >= '0' && resultat[i] <= '9'))
            ++i;
        resultat.insert(i, 1, '-');
    }
    return resultat;
}

// A value with a fixed number of decimals ("-1,50", "0,00", "12"; no blanks),
// added at the end of `texte`: the mask "0.00" (as many zeros as decimals).
// Nothing is added for a value that is not finite. Writes nothing else in the
// usual case, so that a search can call it for every row it reads.
inline void AjouterDecimales(std::string &texte, double valeur, int decimales, char separateur)
{
    if (!std::isfinite(valeur))
        return;
    unsigned long long unites = 0;
    if (!detail::UnitesRapides(std::fabs(valeur), decimales, unites)) {
        std::string masque = "0";
        if (decimales > 0)
            masque += '.' + std::string(size_t(decimales), '0');
        texte += AppliquerMasque(masque, valeur, std::string_view(&separateur, 1));
        return;
    }
    char chiffres[32];
    const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, unites).ptr;
    const int n = int(fin - chiffres);
    if (valeur < 0 && unites != 0)
        texte.push_back('-');
    // Integer digits ("0" below one), then the separator and the decimals.
    if (n <= decimales)
        texte.push_back('0');
    else
        texte.append(chiffres, size_t(n - decimales));
    if (decimales > 0) {
        texte.push_back(separateur);
        for (int i = n; i < decimales; ++i)
            texte.push_back('0');
        texte.append(n > decimales ? fin - decimales : chiffres, size_t(std::min(n, decimales)));
    }
}

inline std::string FormaterDecimales(double valeur, int decimales, char separateur)
{
    std::string texte;
    AjouterDecimales(texte, valeur, decimales, separateur);
    return texte;
}

// Shortest general decimal text of a value (up to 15 significant digits, no
// trailing zeros, never an exponent): 63.5, 70, 0.635. Empty when not finite.
inline std::string TexteCourtDecimal(double valeur, char separateur)
{
    if (!std::isfinite(valeur))
        return std::string();
    if (valeur == 0)
        valeur = 0; // no "-0"
    char buf[512];
    auto fin = std::to_chars(buf, buf + sizeof buf, valeur, std::chars_format::general, 15).ptr;
    std::string s(buf, fin);
    if (s.find('e') != std::string::npos) {
        // very large or tiny values: write them out plainly
        fin = std::to_chars(buf, buf + sizeof buf, valeur, std::chars_format::fixed, 15).ptr;
        s.assign(buf, fin);
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0')
                s.pop_back();
            if (!s.empty() && s.back() == '.')
                s.pop_back();
        }
    }
    for (char &c : s)
        if (c == '.')
            c = separateur;
    return s;
}

} // namespace tavo
