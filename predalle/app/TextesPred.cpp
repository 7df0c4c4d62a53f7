/*
 * Builds the four result lines of the screen from numbers and maps a continuity code to its word.
 * The same lines are used by the window, the printed sheet and the command line, so their wording
 * and number formats stay identical.
 */
#include "TextesPred.h"

#include "Formatage.h"

namespace tavo::predalle::TextesPred {

// For a total of 19 cm this gives "Epaisseur du Plancher : 6 + 13 cm"; the text is only as good as
// h, since h - 6 is never checked for sign.
QString TexteEpaisseur(double h)
{
    // The 6 cm of the plank, then the cast-in-place layer.
    return QStringLiteral("Epaisseur du Plancher : 6 + ") + tavo::TexteCourt(h - 6.0) + QStringLiteral(" cm");
}

QString TexteEpaisseurTotale(double h)
{
    return QStringLiteral("Soit une épaisseur totale de : ") + tavo::TexteCourt(h) + QStringLiteral(" cm");
}

QString TextePoids(double poids)
{
    return QStringLiteral("Poids propre du plancher : ") + tavo::TexteCourt(poids) + QStringLiteral(" daN/m²");
}

QString TexteFiles(int nombre)
{
    return QStringLiteral("Etaiement minimum : ") + QString::number(nombre) + QStringLiteral(" files d'étaiement");
}

QString TexteContinuite(int continuite)
{
    switch (continuite) {
    case 0:
        return ContinuiteNon;
    case 1:
        return ContinuiteUnCote;
    case 2:
        return ContinuiteDeuxCotes;
    default:
        return QString();
    }
}

} // namespace tavo::predalle::TextesPred
