#include "Formatage.h"
#include "UConst.h"

#include <QLocale>

#include <cmath>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace tavo {

QChar SeparateurDecimal()
{
    const QString s = QLocale().decimalPoint();
    return s.isEmpty() ? QChar('.') : s.at(0);
}

namespace {

// Exact decimal digits of |v| rounded half away from zero to `decimales` places.
// Returns the integer digits and the fraction digits separately.
void ChiffresArrondis(double v, int decimales, std::string &entiers, std::string &fraction)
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
    size_t nz = ent.find_first_not_of('0');
    ent = nz == std::string::npos ? std::string() : ent.substr(nz);
    entiers = ent;
    fraction = frac;
}

} // namespace

QString FormatFloat(const QString &masque, double valeur)
{
    return FormatFloat(masque, valeur, SeparateurDecimal());
}

QString FormatFloat(const QString &masque, double valeur, QChar separateur)
{
    if (!std::isfinite(valeur))
        return QString();
    const int posPoint = masque.indexOf('.');
    const QString masqueEntier = posPoint < 0 ? masque : masque.left(posPoint);
    const QString masqueFraction = posPoint < 0 ? QString() : masque.mid(posPoint + 1);

    int decimales = 0; // placeholders after the point
    for (QChar c : masqueFraction)
        if (c == '0' || c == '#')
            ++decimales;

    std::string entiers, fraction;
    ChiffresArrondis(valeur, decimales, entiers, fraction);
    const bool negatif = valeur < 0 && (!entiers.empty() || fraction.find_first_not_of('0') != std::string::npos);

    // Integer part: digits fill the placeholders from the right; literals are
    // always written; extra digits go before the first placeholder.
    int premierPlace = -1;
    for (int i = 0; i < masqueEntier.size(); ++i)
        if (masqueEntier[i] == '0' || masqueEntier[i] == '#') {
            premierPlace = i;
            break;
        }
    QString sortieEntier;
    int k = int(entiers.size()) - 1;
    for (int i = masqueEntier.size() - 1; i >= 0; --i) {
        const QChar c = masqueEntier[i];
        if (c == '0' || c == '#') {
            if (k >= 0)
                sortieEntier.prepend(QChar(entiers[k--]));
            else if (c == '0')
                sortieEntier.prepend('0');
            if (i == premierPlace) {
                while (k >= 0)
                    sortieEntier.prepend(QChar(entiers[k--]));
            }
        } else {
            sortieEntier.prepend(c);
        }
    }
    if (premierPlace < 0 && !entiers.empty())
        sortieEntier.append(QString::fromStdString(entiers));

    // Fraction part: forced digits always; an optional digit only when it or a
    // later digit is not zero.
    QString sortieFraction;
    if (posPoint >= 0) {
        std::vector<bool> garder(fraction.size(), false);
        bool suiteUtile = false;
        int idx = int(fraction.size()) - 1;
        for (int i = masqueFraction.size() - 1; i >= 0; --i) {
            const QChar c = masqueFraction[i];
            if (c != '0' && c != '#')
                continue;
            if (fraction[idx] != '0' || c == '0')
                suiteUtile = true;
            garder[idx] = suiteUtile;
            --idx;
        }
        idx = 0;
        bool unChiffre = false;
        for (QChar c : masqueFraction) {
            if (c == '0' || c == '#') {
                if (garder[idx]) {
                    sortieFraction.append(QChar(fraction[idx]));
                    unChiffre = true;
                }
                ++idx;
            } else {
                sortieFraction.append(c);
            }
        }
        if (unChiffre)
            sortieFraction.prepend(separateur);
        else
            sortieFraction.clear();
    }

    QString resultat = sortieEntier + sortieFraction;
    if (negatif) {
        // the sign goes just before the first digit
        int i = 0;
        while (i < resultat.size() && !resultat[i].isDigit())
            ++i;
        resultat.insert(i, '-');
    }
    return resultat;
}

QString TexteCourt(double valeur)
{
    return TexteCourt(valeur, SeparateurDecimal());
}

QString TexteCourt(double valeur, QChar separateur)
{
    if (!std::isfinite(valeur))
        return QString();
    if (valeur == 0)
        valeur = 0; // no "-0"
    char buf[512];
    auto fin = std::to_chars(buf, buf + sizeof buf, valeur, std::chars_format::general, 15).ptr;
    QString s = QString::fromLatin1(buf, int(fin - buf));
    if (s.contains('e')) {
        // very large or tiny values: write them out plainly
        fin = std::to_chars(buf, buf + sizeof buf, valeur, std::chars_format::fixed, 15).ptr;
        s = QString::fromLatin1(buf, int(fin - buf));
        if (s.contains('.')) {
            while (s.endsWith('0'))
                s.chop(1);
            if (s.endsWith('.'))
                s.chop(1);
        }
    }
    s.replace('.', separateur);
    return s;
}

bool LireNombre(const QString &texte, double &valeur)
{
    QString t = texte.trimmed();
    if (t.isEmpty())
        return false;
    int separateurs = 0;
    for (QChar &c : t) {
        if (c == ',' || c == '.') {
            c = '.';
            ++separateurs;
        } else if (!c.isDigit() || c.unicode() > 127) {
            return false;
        }
    }
    if (separateurs > 1 || t == ".")
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    valeur = v;
    return true;
}

bool LireEntier(const QString &texte, int &valeur)
{
    bool ok = false;
    const int v = texte.trimmed().toInt(&ok, 10);
    if (!ok)
        return false;
    valeur = v;
    return true;
}

QString TexteVersion(const QString &prefixe)
{
    return prefixe + FormatFloat(QStringLiteral("0.00"), NumeroVersion);
}

QString Abreger(const QString &texte, int longueur)
{
    if (texte.size() <= longueur)
        return texte;
    int n = longueur;
    // Never cut a character written as two halves.
    if (n > 0 && texte.at(n - 1).isHighSurrogate())
        --n;
    return texte.left(n) + QStringLiteral("…");
}

} // namespace tavo
