/*
 * Converts numbers to and from text for display and for user input. The one-argument forms look up
 * the locale's decimal separator and pass it to the forms that take it. Those forms hand UTF-8
 * views to AppliquerMasque, or swap the '.' written by TexteCourtDecimal. Reading accepts only
 * ASCII digits with at most one comma or point, and Abreger bounds any text echoed back to the
 * user.
 */
#include "Formatage.h"
#include "Decimales.h"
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
    // Falls back to '.' when the locale gives no decimal point text, so callers always get one
    // character.
    return s.isEmpty() ? QChar('.') : s.at(0);
}

QString FormatFloat(const QString &masque, double valeur)
{
    return FormatFloat(masque, valeur, SeparateurDecimal());
}

QString FormatFloat(const QString &masque, double valeur, QChar separateur)
{
    const QByteArray m = masque.toUtf8();
    const QByteArray sep = QString(separateur).toUtf8();
    return QString::fromStdString(AppliquerMasque(std::string_view(m.constData(), size_t(m.size())), valeur,
                                                  std::string_view(sep.constData(), size_t(sep.size()))));
}

QString TexteCourt(double valeur)
{
    return TexteCourt(valeur, SeparateurDecimal());
}

QString TexteCourt(double valeur, QChar separateur)
{
    // The value is written with '.' first so that the replace touches only the decimal point: 63.5
    // with ',' becomes "63,5".
    QString s = QString::fromStdString(TexteCourtDecimal(valeur, '.'));
    s.replace('.', separateur);
    return s;
}

bool LireNombre(const QString &texte, double &valeur)
{
    QString t = texte.trimmed();
    if (t.isEmpty())
        return false;
    int separateurs = 0;
    // Each ',' becomes '.' in place, so the C locale reads either form: "12,5" becomes "12.5". A
    // sign, an inner blank, a letter or a non-ASCII digit returns false at once.
    for (QChar &c : t) {
        if (c == ',' || c == '.') {
            c = '.';
            ++separateurs;
        } else if (!c.isDigit() || c.unicode() > 127) {
            return false;
        }
    }
    // A lone separator carries no digit and is refused here rather than left to the C-locale
    // reader.
    if (separateurs > 1 || t == ".")
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // Unreadable or infinite results are refused, and valeur is left as the caller had it.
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
