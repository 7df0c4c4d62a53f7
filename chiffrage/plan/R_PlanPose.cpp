/*
 * Lays a computed floor plan out on paper. ChoisirMiseEnPage picks a scale and a landscape sheet
 * from the outline's extent. DessinerPlan paints the outline, openings, bays, joists, trimmers,
 * prop rows, marks and side lengths onto any QPainter. PagesPlan builds a document: its first page
 * holds that drawing, and the following pages list the quantities and then the marks in columns.
 * The same margin, header and footer sizes feed both the scale choice and the page blocks, so the
 * chosen scale leaves room for the title lines above the drawing and for the legend and warning
 * below it.
 */
#include "R_PlanPose.h"

#include "EtudePlan.h"

#include "Formatage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tavo::chiffrage {

namespace {

// Page geometry in millimetres of paper, shared by ChoisirMiseEnPage and PagesPlan; RoomCotes is
// the clearance kept on each side of the drawn outline for the side lengths written 4.5 mm outside
// it.
constexpr double Marges = 10.0;   // mm
constexpr double Entete = 16.0;   // mm above the drawing
constexpr double Pied = 16.0;     // mm below it
constexpr double RoomCotes = 9.0; // mm around the outline for the side lengths

// Bounding box of the outline in metres of floor.
struct Etendue {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

Etendue etendue(const ResultatPlan &r)
{
    Etendue e;
    // An empty outline gives an all-zero box, so callers get zero width and height instead of
    // reading front() of an empty vector.
    if (r.contour.empty())
        return e;
    e.xmin = e.xmax = r.contour.front().x;
    e.ymin = e.ymax = r.contour.front().y;
    for (const PointPlan &p : r.contour) {
        e.xmin = std::min(e.xmin, p.x);
        e.xmax = std::max(e.xmax, p.x);
        e.ymin = std::min(e.ymin, p.y);
        e.ymax = std::max(e.ymax, p.y);
    }
    return e;
}

// Two decimals, used for every length in metres printed on the plan and in the bill.
QString metres(double v)
{
    return FormatFloat(QStringLiteral("0.00"), v);
}

} // namespace

MiseEnPagePlan ChoisirMiseEnPage(const ResultatPlan &r)
{
    const Etendue e = etendue(r);
    const double l = e.xmax - e.xmin, h = e.ymax - e.ymin;
    MiseEnPagePlan m;
    // Scales are tried from the largest: 1:50, 1:100, 1:200, then the same three times each power
    // of ten. For each scale A4 is tried before A3, so a plan that fits A3 at 1:100 gets A3 at
    // 1:100 rather than A4 at 1:200.
    for (double decade = 1; decade < 1e7; decade *= 10)
        for (const double facteur : {50.0, 100.0, 200.0}) {
            const double echelle = facteur * decade / 1.0;
            if (echelle < 50)
                continue;
            for (const bool a3 : {false, true}) {
                const QSizeF page = a3 ? QSizeF(420, 297) : QSizeF(297, 210);
                // The drawing's room is the page less margins, header and footer, placed Entete
                // below the block's top; A4 gives 277 × 158 mm and A3 gives 400 × 245 mm.
                const QRectF zone(0, Entete, page.width() - 2 * Marges, page.height() - 2 * Marges - Entete - Pied);
                const double mm = 1000.0 / echelle;
                // Example: a 20 × 15 m floor at 1:100 (10 mm per metre) needs 218 × 168 mm with
                // its clearances. That is too high for A4's 158 mm but fits A3, so the result is
                // 1:100 on A3.
                if (l * mm + 2 * RoomCotes <= zone.width() && h * mm + 2 * RoomCotes <= zone.height()) {
                    m.echelle = int(echelle);
                    m.a3 = a3;
                    m.page = page;
                    m.zone = zone;
                    return m;
                }
            }
        }
    // Reached only when no tried scale fits the outline; the result is A3 with its whole drawing
    // zone.
    m.echelle = 10000000;
    m.a3 = true;
    m.page = QSizeF(420, 297);
    m.zone = QRectF(0, Entete, 400, 277 - Entete - Pied);
    return m;
}

void DessinerPlan(QPainter &p, const QRectF &cadre, const ResultatPlan &r, double u, double k)
{
    if (r.contour.empty())
        return;
    const Etendue e = etendue(r);
    // Centred in the frame, y upwards.
    const double ox = cadre.center().x() - (e.xmin + e.xmax) / 2 * u;
    const double oy = cadre.center().y() + (e.ymin + e.ymax) / 2 * u;
    auto vers = [&](const PointPlan &q) { return QPointF(ox + q.x * u, oy - q.y * u); };
    // Widths are given in mm of paper and converted with k, never thinner than one device unit;
    // flat caps keep segment ends exactly on their points.
    auto crayon = [&](const QColor &c, double mm, Qt::PenStyle style = Qt::SolidLine) {
        QPen pen(c, std::max(mm * k, 1.0), style);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
    };
    // Measures the text with the device's own metrics, so the centred box matches the text's real
    // size on that device.
    auto ecrire = [&](const QPointF &centre, const QString &t, double points, const QColor &c) {
        QFont f = PoliceArial(points);
        p.setFont(f);
        p.setPen(c);
        const QFontMetricsF fm(f, p.device());
        const QSizeF s(fm.horizontalAdvance(t), fm.height());
        p.drawText(QRectF(centre.x() - s.width() / 2, centre.y() - s.height() / 2, s.width(), s.height()),
                   int(Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip), t);
    };

    // Bays lightly shaded, under everything.
    crayon(QColor(170, 170, 170), 0.15);
    for (const EntrevousPlan &b : r.entrevous)
        p.drawLine(vers(b.s.a), vers(b.s.b));

    // Outline and openings (crossed).
    p.setBrush(Qt::NoBrush);
    crayon(Qt::black, 0.5);
    QPolygonF contour;
    for (const PointPlan &q : r.contour)
        contour << vers(q);
    p.drawPolygon(contour);
    for (const auto &t : r.tremies) {
        QPolygonF q;
        for (const PointPlan &c : t)
            q << vers(c);
        crayon(Qt::black, 0.35);
        p.drawPolygon(q);
        crayon(Qt::black, 0.15);
        // Openings are indexed up to corner 3, as PoserPlancher gives each one as four corners;
        // the two diagonals cross it out.
        p.drawLine(q[0], q[2]);
        p.drawLine(q[1], q[3]);
    }

    // Joists: the rib's width drawn to scale, at least a line.
    const double largeurNervure = std::max(r.largeurNervure * u, 0.4 * k);
    for (const PoutrellePlan &j : r.poutrelles) {
        QPen pen(QColor(40, 40, 40), largeurNervure);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(vers(j.s.a), vers(j.s.b));
    }
    crayon(QColor(0, 70, 200), 0.5);
    for (const ChevetrePlan &c : r.chevetres)
        p.drawLine(vers(c.s.a), vers(c.s.b));
    crayon(QColor(200, 0, 0), 0.35, Qt::DashLine);
    for (const EtaisPlan &f : r.etais)
        p.drawLine(vers(f.s.a), vers(f.s.b));

    // Marks a quarter along each joist, small enough to stay within the spacing.
    const double ecartMm = r.entraxe * u / k;
    // Font size from the rib spacing on paper, converted from mm to points. Example: a 0.56 m
    // spacing at 1:100 is 5.6 mm, and 5.6 × 0.9 / 2.2 ≈ 2.29 mm ≈ 6.5 pt, inside the 3.5–7 pt
    // clamp.
    const double points = std::clamp(ecartMm * 0.9 / 2.2 * 72 / 25.4, 3.5, 7.0);
    for (const PoutrellePlan &j : r.poutrelles) {
        // A quarter of the span from the first end, off the half and third points where prop rows
        // cross the joist.
        const PointPlan q{j.s.a.x + (j.s.b.x - j.s.a.x) / 4, j.s.a.y + (j.s.b.y - j.s.a.y) / 4};
        const QPointF c = vers(q);
        const QString t = QString::fromStdString(j.repere);
        QFont f = PoliceArial(points, true);
        const QFontMetricsF fm(f, p.device());
        // White box padded by 0.3 mm of paper on each side, so the mark stays legible over the
        // joist's thick line.
        const QRectF fond(c.x() - fm.horizontalAdvance(t) / 2 - 0.3 * k, c.y() - fm.height() / 2,
                          fm.horizontalAdvance(t) + 0.6 * k, fm.height());
        p.fillRect(fond, Qt::white);
        ecrire(c, t, points, Qt::black);
    }
    // Prop rows: F1, F2… beside the row's start.
    for (size_t i = 0; i < r.etais.size(); ++i) {
        const EtaisPlan &f = r.etais[i];
        const QPointF a = vers(f.s.a), b = vers(f.s.b);
        const QPointF d = b - a;
        const double l = std::hypot(d.x(), d.y());
        // A zero-length row falls back to the x direction so its label still gets a place.
        const QPointF dir = l > 0 ? d / l : QPointF(1, 0);
        const QString t = QStringLiteral("F%1").arg(i + 1);
        QFont fo = PoliceArial(points);
        const QFontMetricsF fm(fo, p.device());
        // Set back by half the label's width plus 0.8 mm along the row, so the label ends just
        // before the row's first end.
        const double recul = fm.horizontalAdvance(t) / 2 + 0.8 * k;
        ecrire(a - dir * recul, t, points, QColor(200, 0, 0));
    }
    // Side lengths outside the outline (anticlockwise: outside is on the right).
    for (size_t i = 0; i < r.contour.size(); ++i) {
        // Side i runs from point i to the next, the last closing back to the first.
        const PointPlan &a = r.contour[i], &b = r.contour[(i + 1) % r.contour.size()];
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        if (l <= 0)
            continue;
        const QPointF m = (vers(a) + vers(b)) / 2;
        // PoserPlancher returns the outline anticlockwise, so the outward normal of a side (dx,
        // dy) is (dy, −dx) in floor coordinates; flipping y for the device makes it (dy, dx).
        const QPointF normale((b.y - a.y) / l, (b.x - a.x) / l); // device y downwards
        // 4.5 mm of paper outside the side's midpoint, within the RoomCotes clearance kept by
        // ChoisirMiseEnPage.
        ecrire(m + normale * 4.5 * k, metres(l), 7, Qt::black);
    }
}

DocumentEtat PagesPlan(const EtudePlan &etude, const QString &travee)
{
    const ResultatPlan &r = etude.resultat();
    const SaisiePlan &s = etude.saisie();
    const MiseEnPagePlan mp = ChoisirMiseEnPage(r);
    // The block inside the margins, in mm; every text is placed from its top-left.
    const double W = mp.page.width() - 2 * Marges, H = mp.page.height() - 2 * Marges;
    const QString format = mp.a3 ? QStringLiteral("A3 paysage") : QStringLiteral("A4 paysage");
    DocumentEtat doc;
    // Header and footer repeated on each page: title, scale and sheet, product line, the span when
    // given, and the warning near the bottom.
    auto cartouche = [&](PageEtat &page, const QString &titre) {
        page.definirPage(mp.page, QMarginsF(Marges, Marges, Marges, Marges));
        page.texte(QStringLiteral("LTitre"), 0, 0, titre, PoliceArial(12, true));
        page.texte(QStringLiteral("LEchelle"), W, 0, QStringLiteral("Echelle 1:%1 – %2").arg(mp.echelle).arg(format),
                   PoliceArial(10, true), Qt::AlignRight);
        page.texte(QStringLiteral("LProduits"), 0, 7,
                   QStringLiteral("Poutrelles %1 %2, entrevous %3, entraxe %4 m, %5 nervure(s), rives de %6 m")
                       .arg(s.poutrelle, s.jumelee ? QStringLiteral("jumelées") : QStringLiteral("simples"),
                            s.entrevous, metres(r.entraxe))
                       .arg(r.lignes)
                       .arg(metres(r.rive)),
                   PoliceArial(9));
        page.texte(QStringLiteral("LAvertissement"), 0, H - 5, AvertissementPlan(), PoliceArial(9, true));
        if (!travee.isEmpty())
            page.texte(QStringLiteral("LTravee"), W, 7, travee, PoliceArial(9, true), Qt::AlignRight);
    };

    PageEtat &plan = doc.nouvellePage();
    cartouche(plan, QStringLiteral("Plan de pose et d'étaiement"));
    const double mmParMetre = 1000.0 / mp.echelle;
    // The drawing callback holds its own copy of the result and layout rather than references into
    // etude.
    const ResultatPlan copie = r;
    plan.dessin(QStringLiteral("DPlan"), mp.zone, [copie, mmParMetre, mp](QPainter &p, const QRectF &dev) {
        // k is device units per millimetre of paper, from the device rectangle's width over the
        // zone's; the scale then gives mmParMetre × k device units per metre.
        const double k = dev.width() / mp.zone.width();
        DessinerPlan(p, dev, copie, mmParMetre * k, k);
    });
    plan.texte(QStringLiteral("LLegende"), 0, H - 11,
               QStringLiteral("Poutrelles en trait épais (repères P1…), entrevous en trait fin, chevêtres en bleu. "
                              "Files d'étais : tirets rouges (F1…). Cotes en m."),
               PoliceArial(8));

    // The bill of quantities and the marks.
    PageEtat *page = &doc.nouvellePage();
    cartouche(*page, QStringLiteral("Plan de pose et d'étaiement – quantitatif"));
    // Cursor in mm from the block's top; ligne writes at it and moves down by pas, and each
    // section adds 2 mm before its title.
    double y = 16;
    const QFont titre = PoliceArial(10, true), texte = PoliceArial(9);
    const double pas = 4.6;
    auto ligne = [&](const QString &nom, const QString &t, const QFont &f) {
        page->texte(nom, 0, y, t, f);
        y += pas;
    };
    ligne(QStringLiteral("LSurfaces"),
          QStringLiteral("Surface posée : %1 m²   Surface à chiffrer : %2 m²")
              .arg(FormatFloat(QStringLiteral("0.00"), r.surfacePosee),
                   FormatFloat(QStringLiteral("0.00"), r.surfaceAChiffrer)),
          texte);
    y += 2;
    ligne(QStringLiteral("LTitrePoutrelles"), QStringLiteral("Poutrelles"), titre);
    // The counter keeps each text's name distinct within the page.
    int i = 0;
    for (const QuantitePoutrelles &q : r.quantitePoutrelles)
        ligne(QStringLiteral("LPoutrelles%1").arg(i++),
              QStringLiteral("%1 poutrelle(s) %2 de %3 m").arg(q.nombre).arg(s.poutrelle, metres(q.longueur)), texte);
    y += 2;
    ligne(QStringLiteral("LTitreEntrevous"), QStringLiteral("Entrevous"), titre);
    ligne(QStringLiteral("LEntrevous"),
          QStringLiteral("%1 : %2 entier(s), %3 coupé(s)")
              .arg(s.entrevous)
              .arg(r.entrevousEntiers)
              .arg(r.entrevousCoupes),
          texte);
    y += 2;
    ligne(QStringLiteral("LTitreEtais"), QStringLiteral("Files d'étais"), titre);
    ligne(QStringLiteral("LEtais"), QStringLiteral("%1 étai(s) en %2 file(s)").arg(r.nombreEtais).arg(r.etais.size()),
          texte);
    // The trimmer section appears only when some opening has trimmers.
    if (!r.quantiteChevetres.empty()) {
        y += 2;
        ligne(QStringLiteral("LTitreChevetres"), QStringLiteral("Chevêtres"), titre);
        i = 0;
        for (const QuantiteChevetres &q : r.quantiteChevetres)
            ligne(QStringLiteral("LChevetres%1").arg(i++),
                  QStringLiteral("%1 chevêtre(s) de %2 m").arg(q.nombre).arg(metres(q.longueur)), texte);
    }

    // Marks and rows in columns, on as many pages as they need.
    QStringList details;
    // One line per joist, then one per prop row numbered F1… in the same order as the labels on
    // the drawing.
    for (const PoutrellePlan &p : r.poutrelles)
        details << QStringLiteral("%1 : portée %2 m, longueur %3 m, %4 × %5, %6 file(s)")
                       .arg(QString::fromStdString(p.repere), metres(p.portee), metres(p.longueur))
                       .arg(p.nombre)
                       .arg(s.poutrelle)
                       .arg(p.filesEtais);
    for (size_t f = 0; f < r.etais.size(); ++f)
        details << QStringLiteral("F%1 : %2 étai(s), %3 m")
                       .arg(f + 1)
                       .arg(r.etais[f].nombre)
                       .arg(metres(r.etais[f].longueur));
    y += 2;
    ligne(QStringLiteral("LTitreReperes"), QStringLiteral("Repères"), titre);
    // Columns as wide as their longest line.
    double colonne = 0;
    for (const QString &t : details)
        colonne = std::max(colonne, PageEtat::largeurTexte(t, PoliceArial(8)) + 8);
    // The lowest line a detail may start from, kept above the legend and warning.
    const double bas = H - 9;
    double x = 0, haut = y;
    for (int d = 0; d < details.size(); ++d) {
        // A line that would pass bas starts a new column at the same top. A column that would pass
        // the block's width (with 1 mm of slack) starts a continuation page instead, with its
        // first column from 16 mm.
        if (y + pas > bas) {
            x += colonne;
            y = haut;
            if (x + colonne > W + 1) {
                page = &doc.nouvellePage();
                cartouche(*page, QStringLiteral("Plan de pose et d'étaiement – repères (suite)"));
                x = 0;
                y = haut = 16;
            }
        }
        page->texte(QStringLiteral("LRepere%1").arg(d), x, y, details[d], PoliceArial(8));
        y += pas;
    }
    return doc;
}

bool EcrirePdfPlan(const EtudePlan &etude, const QString &fichier, QString *erreur)
{
    // An unlaid study writes no file; the message is set only when erreur is given, and the PDF
    // has no span line since travee is left empty.
    if (!etude.posee()) {
        if (erreur)
            *erreur = QStringLiteral("Aucun plan n'est écrit : le plancher n'a pas été posé.");
        return false;
    }
    return PagesPlan(etude).ecrirePdf(fichier, QStringLiteral("Plan de pose et d'étaiement"), erreur);
}

} // namespace tavo::chiffrage
