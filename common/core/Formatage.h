#pragma once
// Number reading and writing shared by every screen, report and command line.
//
// Masks follow the conventions the dealers' printed pages have always used:
// "#" is an optional digit, "0" a forced digit, "." the decimal point (written
// with the locale's separator), and every other character of the mask is written
// as it stands. Values are rounded half away from zero to the number of decimal
// placeholders.

#include <QChar>
#include <QString>

#include "Arrondi.h"

namespace tavo {

// Decimal separator of the user's locale ("," in France, "." elsewhere).
QChar SeparateurDecimal();

// Applies a display mask such as "#####0.00", "# ##0" or "### ### ### ##0.00".
// The separator defaults to the user's locale one.
QString FormatFloat(const QString &masque, double valeur);
QString FormatFloat(const QString &masque, double valeur, QChar separateur);

// Shortest general decimal text of a value (up to 15 significant digits, no
// trailing zeros): 63.5, 70, 0.635. Locale separator unless one is given.
QString TexteCourt(double valeur);
QString TexteCourt(double valeur, QChar separateur);

// ArrondiDecimales(n, x) and Arrondir(x, d), ties to even: see Arrondi.h.

// Reads a number typed by a user: "," and "." are both accepted as the decimal
// separator, surrounding blanks are ignored. False for anything else (empty
// text, letters, two separators, a sign).
bool LireNombre(const QString &texte, double &valeur);

// Reads a whole number ("400"); false for anything that is not an integer.
bool LireEntier(const QString &texte, int &valeur);

// " Version 4.00" style text: prefix + the version number with two decimals and
// the locale separator.
QString TexteVersion(const QString &prefixe);

// A text echoed in a message, shortened to about `longueur` characters ("…" at
// the end) so that a huge value does not fill the screen.
QString Abreger(const QString &texte, int longueur = 60);

} // namespace tavo
