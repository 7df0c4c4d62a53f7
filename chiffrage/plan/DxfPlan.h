#pragma once
// The plan as a DXF drawing in metres, for the dealer's or the site's CAD
// program: layers CONTOUR (outline and openings), POUTRELLES (one line per
// joist), ENTREVOUS (one line per row of blocks), ETAIS (one line per prop
// row), CHEVETRES (trimmers) and TEXTES (marks and dimensions).

#include <QString>

namespace tavo::chiffrage {

class EtudePlan;

// Whole file or nothing; false with a French sentence (the cause and what to do).
bool EcrireDxfPlan(const EtudePlan &etude, const QString &fichier, QString *erreur);

} // namespace tavo::chiffrage
