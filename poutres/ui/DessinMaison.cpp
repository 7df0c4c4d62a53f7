/*
 * Draws a side view of a house around the beam in one fixed plan coordinate space (ground at 440,
 * ridge at 320), and makes its parts clickable. PeintreMaison's static functions paint the
 * background, then the floors, walls and roof slopes, then their names, into any target rectangle.
 * transformation() maps the plan into that rectangle with one scale, centred. DessinMaison keeps,
 * for each element index, whether it is drawn, whether it is clickable, its name, and the hovered
 * index (-1 when none). It paints through PeintreMaison, then inverts the same transformation to
 * find the zone under the mouse, and emits zoneCliquee on a left click.
 */
#include "DessinMaison.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tavo::poutres {

namespace {

// --- The plan (640 × 460) ---------------------------------------------------

constexpr double Sol = 440;      // ground line
// The ridge sits straight above the beam's centre (302 + 36/2 = 320), so both slopes are mirror
// images.
constexpr double FaitageX = 320; // ridge, above the beam
constexpr double FaitageY = 24;
constexpr double EgoutG = 12; // eaves
constexpr double EgoutD = 628;
constexpr double EgoutY = 150;
constexpr double EpToit = 16; // roof thickness, measured vertically
// Height lost per plan unit along a slope: (150 − 24) / (320 − 12) = 126 / 308 ≈ 0.409. Both eaves
// are 308 from the ridge, so one slope value serves both sides.
constexpr double Pente = (EgoutY - FaitageY) / (FaitageX - EgoutG);

constexpr double HautPlancherBas = 370;   // top of the ground floors
constexpr double HautPlancherInter = 204; // top of the intermediate floors
constexpr double EpPlancher = 24;
constexpr double MurG = 306, MurD = 334;            // the wall on the beam and the upper wall
constexpr double FacadeGInt = 56, FacadeDInt = 584; // inner faces of the outer walls
const QRectF Poutre(302, 370, 36, 36);

// Top of the roof at abscissa x.
double hautToit(double x)
{
    // Left of the ridge the top rises from the eaves, right of it it falls again. Example: x = 470
    // gives 24 + 150 · 0.409 ≈ 85.4, and x = 628 gives back 150.
    return x <= FaitageX ? EgoutY - (x - EgoutG) * Pente : FaitageY + (x - FaitageX) * Pente;
}
double dessousToit(double x)
{
    return hautToit(x) + EpToit;
}

QPolygonF rect(double x0, double y0, double x1, double y1)
{
    return QPolygonF(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
}

// Ground floors run from the inner face of the outer wall to the beam's sides. Upper floors run to
// the faces of the wall above the beam. Any other element gives an empty rectangle.
QRectF rectPlancher(ElementMaison e)
{
    switch (e) {
    case ElementMaison::Plancher1:
        return QRectF(QPointF(FacadeGInt, HautPlancherBas), QPointF(Poutre.left(), HautPlancherBas + EpPlancher));
    case ElementMaison::Plancher2:
        return QRectF(QPointF(Poutre.right(), HautPlancherBas), QPointF(FacadeDInt, HautPlancherBas + EpPlancher));
    case ElementMaison::Plancher3:
        return QRectF(QPointF(FacadeGInt, HautPlancherInter), QPointF(MurG, HautPlancherInter + EpPlancher));
    case ElementMaison::Plancher4:
        return QRectF(QPointF(MurD, HautPlancherInter), QPointF(FacadeDInt, HautPlancherInter + EpPlancher));
    default:
        return {};
    }
}

// The lower wall stands on the beam's top (370) and rises to the top of the intermediate floors.
QPolygonF formeMurBas()
{
    return rect(MurG, HautPlancherInter, MurD, HautPlancherBas);
}

// Pentagon whose top follows the underside of both slopes, meeting at the ridge underside.
QPolygonF formeMurHaut()
{
    return QPolygonF({QPointF(MurG, HautPlancherInter), QPointF(MurD, HautPlancherInter),
                      QPointF(MurD, dessousToit(MurD)), QPointF(FaitageX, FaitageY + EpToit),
                      QPointF(MurG, dessousToit(MurG))});
}

QPolygonF formePan(bool gauche)
{
    const double x = gauche ? EgoutG : EgoutD;
    return QPolygonF({QPointF(x, EgoutY), QPointF(FaitageX, FaitageY), QPointF(FaitageX, FaitageY + EpToit),
                      QPointF(x, EgoutY + EpToit)});
}

// The outer walls rise from the ground to the roof underside, which is sloped, so their top edge
// is not level.
QPolygonF formeFacade(bool gauche)
{
    const double x0 = gauche ? 36 : FacadeDInt;
    const double x1 = gauche ? FacadeGInt : 604;
    return QPolygonF({QPointF(x0, Sol), QPointF(x1, Sol), QPointF(x1, dessousToit(x1)), QPointF(x0, dessousToit(x0))});
}

// The chimney stands on the right slope.
constexpr double ChemineeG = 470, ChemineeD = 496, ChemineeHaut = 56;

// The bottom edge is set 4 units below the roof top, so the chimney looks set into the tiles.
QPolygonF formeCheminee()
{
    return QPolygonF({QPointF(ChemineeG, ChemineeHaut), QPointF(ChemineeD, ChemineeHaut),
                      QPointF(ChemineeD, hautToit(ChemineeD) + 4), QPointF(ChemineeG, hautToit(ChemineeG) + 4)});
}

// A 14 × 10 box centred on the eave abscissa, straddling the roof underside.
QRectF gouttiere(bool gauche)
{
    const double x = gauche ? EgoutG : EgoutD;
    return QRectF(x - 7, EgoutY + EpToit - 3, 14, 10);
}

// --- Pictures ---------------------------------------------------------------

const QColor Contour(70, 70, 70);

// The slightly enlarged clip keeps joists and blocks inside the floor while still showing its
// edge. The outline is drawn after restore(), so it is not clipped.
void peindrePlancher(QPainter &p, const QRectF &r)
{
    p.save();
    p.setClipRect(r.adjusted(-0.5, -0.5, 0.5, 0.5));
    // Blocks (entrevous) between the joists, under the compression table.
    const double table = 8;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 218, 200));
    p.drawRect(QRectF(r.left(), r.top() + table, r.width(), r.height() - table));
    const double pas = 40, poutrelle = 8;
    // Joists every 40 units from 4 past the left edge. The clip cuts the last block where the
    // floor ends.
    for (double x = r.left() + 4; x < r.right(); x += pas) {
        // Joist: an inverted T of precast concrete.
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(x, r.top() + table, poutrelle, r.height() - table));
        p.drawRect(QRectF(x - 3, r.bottom() - 4, poutrelle + 6, 4));
        // Block with its two cells.
        const QRectF bloc(x + poutrelle + 1, r.top() + table + 1, pas - poutrelle - 2, r.height() - table - 2);
        p.setBrush(QColor(207, 196, 174));
        p.drawRoundedRect(bloc, 1.5, 1.5);
        p.setBrush(QColor(236, 230, 218));
        // Two cells with 3-unit margins and a 3-unit web. With a block width of 40 − 8 − 2 = 30,
        // each cell is (30 − 9) / 2 = 10.5 wide.
        const double l = (bloc.width() - 9) / 2;
        p.drawRect(QRectF(bloc.left() + 3, bloc.top() + 3, l, bloc.height() - 6));
        p.drawRect(QRectF(bloc.left() + 6 + l, bloc.top() + 3, l, bloc.height() - 6));
    }
    // Compression table.
    QLinearGradient g(r.topLeft(), QPointF(r.left(), r.top() + table));
    g.setColorAt(0, QColor(205, 205, 205));
    g.setColorAt(1, QColor(178, 178, 178));
    p.setBrush(g);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), table));
    p.restore();
    p.setPen(QPen(Contour, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// The fill and joints cover the bounding rectangle, and the clip to the polygon makes them follow
// a sloped top such as the upper wall's.
void peindreMur(QPainter &p, const QPolygonF &forme)
{
    p.save();
    QPainterPath chemin;
    chemin.addPolygon(forme);
    chemin.closeSubpath();
    p.setClipPath(chemin);
    const QRectF r = forme.boundingRect();
    p.fillRect(r, QColor(233, 220, 192));
    // Masonry courses with staggered joints.
    p.setPen(QPen(QColor(190, 172, 135), 1));
    const double assise = 14;
    int rang = 0;
    // Courses are laid from the bottom up every 14 units. The vertical joint moves 7 units left or
    // right of the centre from one course to the next.
    for (double y = r.bottom(); y > r.top(); y -= assise, ++rang) {
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        const double x = r.center().x() + ((rang % 2) ? -7 : 7);
        p.drawLine(QPointF(x, y), QPointF(x, y - assise));
    }
    p.restore();
    p.setPen(QPen(QColor(130, 110, 72), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(forme);
}

void peindrePan(QPainter &p, bool gauche)
{
    const QPolygonF forme = formePan(gauche);
    p.save();
    QPainterPath chemin;
    chemin.addPolygon(forme);
    chemin.closeSubpath();
    p.setClipPath(chemin);
    // A vertical gradient shared by both slopes, from ridge to eave underside, so they are shaded
    // alike.
    QLinearGradient g(QPointF(0, FaitageY), QPointF(0, EgoutY + EpToit));
    g.setColorAt(0, QColor(196, 92, 64));
    g.setColorAt(1, QColor(160, 68, 46));
    p.fillRect(forme.boundingRect(), g);
    // Rows of tiles: strokes across the slope.
    p.setPen(QPen(QColor(120, 48, 32), 1));
    const double x0 = gauche ? EgoutG : FaitageX;
    const double x1 = gauche ? FaitageX : EgoutD;
    // Tile strokes are drawn every 12 units, starting 10 past the slope's left end, each across
    // the roof's vertical thickness.
    for (double x = x0 + 10; x < x1; x += 12)
        p.drawLine(QPointF(x, hautToit(x)), QPointF(x, hautToit(x) + EpToit));
    p.setPen(QPen(QColor(214, 120, 92), 1));
    p.drawLine(QPointF(x0, (gauche ? EgoutY : FaitageY) + EpToit / 2),
               QPointF(x1, (gauche ? FaitageY : EgoutY) + EpToit / 2));
    p.restore();
    p.setPen(QPen(QColor(104, 40, 26), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(forme);
    // Gutter at the eaves.
    p.setPen(QPen(QColor(90, 96, 104), 1));
    p.setBrush(QColor(150, 158, 168));
    // Angles are in sixteenths of a degree: start at 180° and span 180°, so only the lower half of
    // the box is drawn, as an open gutter.
    p.drawChord(gouttiere(gauche), 180 * 16, 180 * 16);
    // The chimney is painted only with the right slope, and after it, so it lies over the tiles.
    if (!gauche) {
        const QPolygonF c = formeCheminee();
        p.setPen(QPen(QColor(104, 40, 26), 1.2));
        p.setBrush(QColor(176, 86, 62));
        p.drawPolygon(c);
        p.setPen(QPen(QColor(140, 62, 42), 1));
        for (double y = ChemineeHaut + 8; y < hautToit(ChemineeD); y += 8)
            p.drawLine(QPointF(ChemineeG, y), QPointF(ChemineeD, y));
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(QColor(110, 110, 110));
        p.drawRect(QRectF(ChemineeG - 4, ChemineeHaut - 6, ChemineeD - ChemineeG + 8, 6));
    }
}

// Painted whatever elements are shown: sky and grass when ciel is set, otherwise a hatched ground
// line. Then the outer walls, their footings, the beam end with three bars, and its name.
void peindreFond(QPainter &p, bool ciel)
{
    if (ciel) {
        QLinearGradient g(QPointF(0, 0), QPointF(0, Sol));
        g.setColorAt(0, QColor(205, 226, 244));
        g.setColorAt(1, QColor(244, 249, 253));
        p.fillRect(QRectF(0, 0, 640, Sol), g);
        QLinearGradient h(QPointF(0, Sol), QPointF(0, 460));
        h.setColorAt(0, QColor(132, 176, 98));
        h.setColorAt(1, QColor(100, 146, 72));
        p.fillRect(QRectF(0, Sol, 640, 460 - Sol), h);
    } else {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        for (double x = 0; x < 640; x += 10)
            p.drawLine(QPointF(x, Sol + 10), QPointF(x + 10, Sol));
    }
    p.setPen(QPen(QColor(80, 80, 80), 1.5));
    p.drawLine(QPointF(0, Sol), QPointF(640, Sol));

    // Outer walls and their footings: they carry the other edge of each floor.
    for (bool gauche : {true, false}) {
        p.setPen(QPen(QColor(140, 134, 122), 1.2));
        p.setBrush(QColor(217, 212, 202));
        p.drawPolygon(formeFacade(gauche));
        p.setBrush(QColor(190, 185, 175));
        p.drawRect(gauche ? QRectF(28, Sol - 4, 36, 16) : QRectF(576, Sol - 4, 36, 16));
    }

    // The beam, seen end-on, with its bottom steel.
    QLinearGradient g(Poutre.topLeft(), Poutre.bottomLeft());
    g.setColorAt(0, QColor(70, 120, 172));
    g.setColorAt(1, QColor(40, 82, 128));
    p.setPen(QPen(QColor(26, 56, 90), 1.4));
    p.setBrush(g);
    p.drawRect(Poutre);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 240, 246));
    for (double x : {Poutre.left() + 9, Poutre.center().x(), Poutre.right() - 9})
        p.drawEllipse(QPointF(x, Poutre.bottom() - 7), 2.6, 2.6);
    QFont f = p.font();
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(40, 82, 128));
    p.drawText(QRectF(Poutre.center().x() - 50, Poutre.bottom() + 2, 100, 16), Qt::AlignCenter,
               QStringLiteral("Poutre"));
}

// WindingFill makes overlapping zones combine into one area instead of cancelling where they
// cross.
QPainterPath cheminZones(const QList<QPolygonF> &zones)
{
    QPainterPath chemin;
    chemin.setFillRule(Qt::WindingFill);
    for (const QPolygonF &z : zones) {
        chemin.addPolygon(z);
        chemin.closeSubpath();
    }
    return chemin;
}

// Outline of an element's picture, for the places where one can be added.
QPainterPath formeElement(ElementMaison e)
{
    QPainterPath chemin;
    chemin.setFillRule(Qt::WindingFill);
    switch (e) {
    case ElementMaison::Plancher1:
    case ElementMaison::Plancher2:
    case ElementMaison::Plancher3:
    case ElementMaison::Plancher4:
        chemin.addRect(rectPlancher(e));
        break;
    case ElementMaison::MurBas:
        chemin.addPolygon(formeMurBas());
        break;
    case ElementMaison::MurHaut:
        chemin.addPolygon(formeMurHaut());
        break;
    case ElementMaison::Couverture5:
    case ElementMaison::Couverture6: {
        const bool gauche = e == ElementMaison::Couverture5;
        chemin.addPolygon(formePan(gauche));
        if (!gauche)
            chemin.addPolygon(formeCheminee());
        break;
    }
    }
    chemin.closeSubpath();
    return chemin;
}

} // namespace

// Clickable areas in plan coordinates, slightly larger than the drawn shapes. For example,
// Plancher1 is drawn from 370 to 394 but clicks from 360 to 402. The floor and wall zones stop
// short of the gap from 298 to 342 over the beam, except the walls, which fill it. Roof slopes
// also take their gutter and, on the right, the chimney.
QList<QPolygonF> PeintreMaison::zones(ElementMaison e)
{
    switch (e) {
    case ElementMaison::Plancher1:
        return {rect(FacadeGInt, 360, 298, 402)};
    case ElementMaison::Plancher2:
        return {rect(342, 360, FacadeDInt, 402)};
    case ElementMaison::MurBas:
        return {rect(298, 196, 342, 360)};
    case ElementMaison::Plancher3:
        return {rect(FacadeGInt, 194, 298, 236)};
    case ElementMaison::Plancher4:
        return {rect(342, 194, FacadeDInt, 236)};
    case ElementMaison::MurHaut:
        return {QPolygonF({QPointF(298, 196), QPointF(342, 196), QPointF(342, dessousToit(342)),
                           QPointF(FaitageX, FaitageY + EpToit), QPointF(298, dessousToit(298))})};
    case ElementMaison::Couverture5:
    case ElementMaison::Couverture6: {
        const bool gauche = e == ElementMaison::Couverture5;
        const double x = gauche ? EgoutG : EgoutD;
        const QPolygonF pan({QPointF(x, EgoutY - 6), QPointF(FaitageX, FaitageY - 6),
                             QPointF(FaitageX, FaitageY + EpToit + 4), QPointF(x, EgoutY + EpToit + 4)});
        const QRectF g = gouttiere(gauche).adjusted(-6, -2, 6, 8);
        if (gauche)
            return {pan, QPolygonF(g)};
        return {pan, QPolygonF(g), rect(ChemineeG - 8, ChemineeHaut - 12, ChemineeD + 8, hautToit(ChemineeD))};
    }
    }
    return {};
}

QRectF PeintreMaison::cadreTexte(ElementMaison e)
{
    switch (e) {
    case ElementMaison::Plancher1:
        return QRectF(QPointF(72, 298), QPointF(296, 366));
    case ElementMaison::Plancher2:
        return QRectF(QPointF(348, 298), QPointF(580, 366));
    case ElementMaison::MurBas:
        return QRectF(QPointF(344, 238), QPointF(520, 268));
    case ElementMaison::Plancher3:
        return QRectF(QPointF(150, 132), QPointF(304, 200));
    case ElementMaison::Plancher4:
        return QRectF(QPointF(344, 132), QPointF(520, 200));
    case ElementMaison::MurHaut:
        return QRectF(QPointF(344, 96), QPointF(470, 126));
    case ElementMaison::Couverture5:
        return QRectF(QPointF(4, 4), QPointF(150, 72));
    case ElementMaison::Couverture6:
        return QRectF(QPointF(506, 4), QPointF(640, 72));
    }
    return {};
}

// Centre of each element's name. Names are drawn in a 140 × 18 box centred on it.
QPointF PeintreMaison::ancreLibelle(ElementMaison e)
{
    switch (e) {
    case ElementMaison::Plancher1:
        return {177, 352};
    case ElementMaison::Plancher2:
        return {463, 352};
    case ElementMaison::MurBas:
        return {378, 290};
    case ElementMaison::Plancher3:
        return {181, 186};
    case ElementMaison::Plancher4:
        return {459, 186};
    case ElementMaison::MurHaut:
        return {378, 128};
    case ElementMaison::Couverture5:
        return {118, 72};
    case ElementMaison::Couverture6:
        return {572, 106};
    }
    return {};
}

// Scales by the smaller ratio so the whole plan fits without distortion, then centres the unused
// space. Example: a 640 × 460 plan in a 1280 × 460 target gives scale min(2, 1) = 1 and dx = (1280
// − 640) / 2 = 320.
QTransform PeintreMaison::transformation(const QRectF &cible)
{
    const QRectF pl = plan();
    const double echelle = std::min(cible.width() / pl.width(), cible.height() / pl.height());
    const double dx = cible.left() + (cible.width() - pl.width() * echelle) / 2;
    const double dy = cible.top() + (cible.height() - pl.height() * echelle) / 2;
    return QTransform(echelle, 0, 0, echelle, dx, dy);
}

void PeintreMaison::peindreElement(QPainter &p, ElementMaison e)
{
    switch (e) {
    case ElementMaison::Plancher1:
    case ElementMaison::Plancher2:
    case ElementMaison::Plancher3:
    case ElementMaison::Plancher4:
        peindrePlancher(p, rectPlancher(e));
        break;
    case ElementMaison::MurBas:
        peindreMur(p, formeMurBas());
        break;
    case ElementMaison::MurHaut:
        peindreMur(p, formeMurHaut());
        break;
    case ElementMaison::Couverture5:
        peindrePan(p, true);
        break;
    case ElementMaison::Couverture6:
        peindrePan(p, false);
        break;
    }
}

// Background only. save() and restore() leave the caller's painter as it was, and the transform is
// combined, so the caller's own transform still applies.
void PeintreMaison::peindreCadre(QPainter &p, const QRectF &cible, bool ciel)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(transformation(cible), true);
    peindreFond(p, ciel);
    p.restore();
}

void PeintreMaison::peindreElement(QPainter &p, const QRectF &cible, ElementMaison e)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(transformation(cible), true);
    peindreElement(p, e);
    p.restore();
}

// Painting order is background, then elements in enumeration order, each over the earlier ones,
// then names. A name is written only for a visible element with non-blank text.
void PeintreMaison::peindre(QPainter &p, const QRectF &cible, const VisibiliteMaison &visibles, const Options &options)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(transformation(cible), true);
    peindreFond(p, options.ciel);
    for (int i = 0; i < NbElementsMaison; ++i)
        if (visibles[i])
            peindreElement(p, static_cast<ElementMaison>(i));
    if (options.libelles) {
        QFont f = p.font();
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(45, 45, 45));
        for (int i = 0; i < NbElementsMaison; ++i) {
            if (!visibles[i] || options.textes[i].trimmed().isEmpty())
                continue;
            const QPointF a = ancreLibelle(static_cast<ElementMaison>(i));
            p.drawText(QRectF(a.x() - 70, a.y() - 9, 140, 18), Qt::AlignCenter, options.textes[i]);
        }
    }
    p.restore();
}

// --- The widget ---------------------------------------------------------------

DessinMaison::DessinMaison(QWidget *parent) : QWidget(parent)
{
    // Every zone starts clickable. Names can be replaced later through definirLibelle.
    m_actives.fill(true);
    m_libelles = {QStringLiteral("Plancher 1"),   QStringLiteral("Plancher 2"),  QStringLiteral("Mur 1"),
                  QStringLiteral("Plancher 3"),   QStringLiteral("Plancher 4"),  QStringLiteral("Mur 2"),
                  QStringLiteral("Couverture 5"), QStringLiteral("Couverture 6")};
    setFocusPolicy(Qt::NoFocus);
    // Mouse tracking lets mouseMoveEvent report hovering without a pressed button.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void DessinMaison::definirVisible(ElementMaison e, bool visible)
{
    // No repaint when the state is unchanged.
    if (m_visibles[static_cast<int>(e)] == visible)
        return;
    m_visibles[static_cast<int>(e)] = visible;
    update();
}

void DessinMaison::definirZoneActive(ElementMaison e, bool active)
{
    if (m_actives[static_cast<int>(e)] == active)
        return;
    m_actives[static_cast<int>(e)] = active;
    // Deactivating the hovered element clears the hover, so no highlight stays on a zone that can
    // no longer be clicked.
    if (!active && m_survol == static_cast<int>(e))
        m_survol = -1;
    update();
}

void DessinMaison::definirLibelle(ElementMaison e, const QString &texte)
{
    m_libelles[static_cast<int>(e)] = texte;
    update();
}

// Empty for a blank name, so no label zone is added. Otherwise the box is 20 high, centred on the
// anchor, with 4 units of margin on each side of the text width.
QRectF DessinMaison::cadreLibelle(ElementMaison e) const
{
    const QString texte = m_libelles[static_cast<int>(e)].trimmed();
    if (texte.isEmpty())
        return {};
    // The name is written bold when the element is there, italic when it can
    // be added: the wider of the two, with a little room around.
    QFont gras = font();
    gras.setPixelSize(13);
    gras.setBold(true);
    QFont italique = font();
    italique.setPixelSize(12);
    italique.setItalic(true);
    const double largeur
        = std::max(QFontMetricsF(gras).horizontalAdvance(texte), QFontMetricsF(italique).horizontalAdvance(texte));
    const QPointF a = PeintreMaison::ancreLibelle(e);
    return QRectF(a.x() - largeur / 2 - 4, a.y() - 10, largeur + 8, 20);
}

// The name's box is appended as the last zone, so clicking the name acts like clicking the
// element.
QList<QPolygonF> DessinMaison::zonesElement(ElementMaison e) const
{
    QList<QPolygonF> z = PeintreMaison::zones(e);
    const QRectF libelle = cadreLibelle(e);
    if (!libelle.isEmpty())
        z.append(QPolygonF(libelle));
    return z;
}

// Centre of the zone's bounding box in widget pixels, for example to point at a zone. An
// out-of-range zone gives (0, 0).
QPoint DessinMaison::pointZone(ElementMaison e, int zone) const
{
    const QList<QPolygonF> z = zonesElement(e);
    if (zone < 0 || zone >= z.size())
        return {};
    const QPointF c = z[zone].boundingRect().center();
    return PeintreMaison::transformation(QRectF(rect())).map(c).toPoint();
}

// Maps the widget point back to plan coordinates. A non-invertible transform, as with a zero scale
// for an empty widget, finds nothing. Inactive elements are skipped whether drawn or not, and on
// overlap the first active element in enumeration order wins.
int DessinMaison::elementEn(const QPointF &point) const
{
    bool inversible = false;
    const QPointF pl = PeintreMaison::transformation(QRectF(rect())).inverted(&inversible).map(point);
    if (!inversible)
        return -1;
    for (int i = 0; i < NbElementsMaison; ++i) {
        if (!m_actives[i])
            continue;
        for (const QPolygonF &z : zonesElement(static_cast<ElementMaison>(i)))
            if (z.containsPoint(pl, Qt::OddEvenFill))
                return i;
    }
    return -1;
}

// peindre() restores the painter, so the plan transform is set again here before the placeholders
// and hover are drawn on top.
void DessinMaison::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());

    PeintreMaison::Options options;
    options.ciel = true;
    options.libelles = true;
    options.textes = m_libelles;
    PeintreMaison::peindre(p, QRectF(rect()), m_visibles, options);

    p.setTransform(PeintreMaison::transformation(QRectF(rect())));
    // The places where an element can still be added: dashed outline and name.
    QFont f = font();
    f.setPixelSize(12);
    f.setItalic(true);
    p.setFont(f);
    for (int i = 0; i < NbElementsMaison; ++i) {
        const auto e = static_cast<ElementMaison>(i);
        // A placeholder is shown only for an element that is not drawn but can still be added.
        if (m_visibles[i] || !m_actives[i])
            continue;
        QPen pen(QColor(70, 110, 160, 170), 1.2, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawPath(formeElement(e));
        p.setPen(QColor(70, 100, 140, 200));
        const QPointF a = PeintreMaison::ancreLibelle(e);
        p.drawText(QRectF(a.x() - 70, a.y() - 9, 140, 18), Qt::AlignCenter, m_libelles[i]);
    }
    // The zone under the mouse.
    if (m_survol >= 0) {
        p.setPen(QPen(QColor(30, 100, 200, 200), 1.5));
        p.setBrush(QColor(60, 130, 230, 55));
        p.drawPath(cheminZones(zonesElement(static_cast<ElementMaison>(m_survol))));
    }

    // The help text is drawn in pixel coordinates, inside the grass band mapped into the widget,
    // so its font size does not scale with the drawing.
    p.resetTransform();
    QFont aide = font();
    aide.setPointSizeF(font().pointSizeF() * 0.9);
    p.setFont(aide);
    p.setPen(QColor(255, 255, 255));
    const QRectF bas = PeintreMaison::transformation(QRectF(rect())).mapRect(QRectF(0, Sol, 640, 460 - Sol));
    p.drawText(bas.adjusted(8, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter,
               tr("Cliquez sur un élément pour l'ajouter ou le supprimer"));
}

// Only the left button counts. The widget emits the element's index and leaves adding or removing
// it to the receiver.
void DessinMaison::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const int i = elementEn(e->position());
    if (i >= 0)
        emit zoneCliquee(static_cast<ElementMaison>(i));
}

void DessinMaison::mouseMoveEvent(QMouseEvent *e)
{
    // survole is emitted on every move, while the repaint and cursor change happen only when the
    // hovered element changes.
    emit survole();
    const int i = elementEn(e->position());
    if (i != m_survol) {
        m_survol = i;
        setCursor(i >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

// Leaving the widget clears the highlight and gives the cursor back to the parent.
void DessinMaison::leaveEvent(QEvent *)
{
    if (m_survol >= 0) {
        m_survol = -1;
        unsetCursor();
        update();
    }
}

// The tooltip offers removal for a drawn element and addition otherwise. Away from any zone it
// hides the tooltip and marks the event ignored. Returning true stops the default QWidget tooltip
// handling in both cases.
bool DessinMaison::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *h = static_cast<QHelpEvent *>(e);
        const int i = elementEn(h->pos());
        if (i >= 0) {
            const QString nom = m_libelles[i].trimmed();
            QToolTip::showText(h->globalPos(),
                               m_visibles[i] ? tr("%1 : cliquer pour supprimer").arg(nom)
                                             : tr("%1 : cliquer pour ajouter").arg(nom),
                               this);
        } else {
            QToolTip::hideText();
            e->ignore();
        }
        return true;
    }
    return QWidget::event(e);
}

} // namespace tavo::poutres
