#pragma once
// The printed plan: the floor to a stated scale on A4 or A3 landscape (outline,
// openings, ribs with their marks, bays, prop rows, trimmers, side lengths),
// then the bill of quantities; the warning on every page.

#include "PageEtat.h"

#include <QString>

namespace tavo::chiffrage {

class EtudePlan;
struct ResultatPlan;

struct MiseEnPagePlan {
    int echelle = 100; // 1:echelle
    bool a3 = false;
    QSizeF page; // mm, landscape
    QRectF zone; // the drawing's room, mm from the block's top-left
};

// The largest scale of 1:50, 1:100, 1:200, 1:500, 1:1000… at which the plan
// fits A4 landscape, else A3 landscape.
MiseEnPagePlan ChoisirMiseEnPage(const ResultatPlan &r);

// The pages of a laid plan; `travee` (a quote's span: "Travée 2 « Garage »")
// is written on each page, right of the products.
DocumentEtat PagesPlan(const EtudePlan &etude, const QString &travee = {});
bool EcrirePdfPlan(const EtudePlan &etude, const QString &fichier, QString *erreur);

// Draws the plan into a rectangle of a painter's device, `mmParMetre` device
// units per metre of floor (the page's scale, or a window's preview), centred.
// `k`: device units per millimetre of paper (texts and line widths).
void DessinerPlan(QPainter &p, const QRectF &cadre, const ResultatPlan &r, double unitesParMetre, double k);

} // namespace tavo::chiffrage
