/*
 * Draws the beam in section, with its floors and the wall of the linear load, in a fixed 560 × 280
 * plan, and makes the drawing clickable. PeintrePoutre's static functions hold all geometry:
 * cadreElement gives each element's picture, zone enlarges it for hit testing, and transformation
 * scales and centres the plan in a target rectangle. peindre draws the present elements and the
 * section, dashed outlines for absent ones, and a frame around the hovered one. DessinPoutre keeps
 * presence in m_presents, the hovered element in m_survol and the pressed one in m_appui. Its
 * mouse handlers map widget points back through the inverse transform, refresh the tooltip through
 * majBulle and emit zoneCliquee on a press and release over the same zone.
 */
#include "DessinPoutre.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tavo::sommier {

namespace {

// --- The plan (560 × 280) -----------------------------------------------------

constexpr double HautPlancher = 120; // top of the floors and of the beam
constexpr double EpPlancher = 36;    // thickness of the floors
constexpr double EpTable = 10;       // compression table on top of the blocks
// The beam is 68 wide; the wall, from 254 to 306, stands inside it.
constexpr double PoutreG = 246, PoutreD = 314;
constexpr double BasPoutre = 236; // underside of the downstand
constexpr double PlancherG = 16, PlancherD = 544;
constexpr double MurG = 254, MurD = 306, HautMur = 22;

const QColor Beton(206, 201, 188);
const QColor BetonFonce(150, 144, 130);
const QColor Trait(60, 60, 60);
const QColor Brique(196, 112, 78);
const QColor Joint(236, 226, 214);
const QColor Acier(31, 78, 121);

// A floor bearing on the beam: compression table over a row of blocks, cut by
// a break line on the far side.
void peindrePlancher(QPainter &p, bool gauche)
{
    // Each floor spans 230 in x, from the plan's edge to the beam's side.
    const double x0 = gauche ? PlancherG : PoutreD;
    const double x1 = gauche ? PoutreG : PlancherD;
    const double bas = HautPlancher + EpPlancher;

    // Outline with the zigzag of the break on the far end.
    QPainterPath contour;
    const double bout = gauche ? x0 : x1;
    const double pres = gauche ? x1 : x0;
    // s mirrors the zigzag, so both floors get the same break at their far end.
    const double s = gauche ? 1 : -1;
    contour.moveTo(pres, HautPlancher);
    contour.lineTo(bout, HautPlancher);
    contour.lineTo(bout + s * 6, HautPlancher + EpPlancher * 0.35);
    contour.lineTo(bout - s * 4, HautPlancher + EpPlancher * 0.6);
    contour.lineTo(bout + s * 2, bas);
    contour.lineTo(pres, bas);
    contour.closeSubpath();

    p.save();
    // Clipping cuts the blocks and hatching that run past the outline or into the zigzag.
    p.setClipPath(contour);
    p.fillPath(contour, Beton);
    // Blocks under the table, hollow.
    p.setPen(QPen(BetonFonce, 1));
    // Blocks laid from the beam outwards, a rib of concrete between two blocks.
    const double largeurBloc = 44, jeu = 8;
    // 230 / 52 gives 4, plus 1 makes 5 blocks; the fifth overruns and is clipped.
    const int nbBlocs = static_cast<int>((x1 - x0) / (largeurBloc + jeu)) + 1;
    for (int i = 0; i < nbBlocs; ++i) {
        // Left floor: the first block starts at 246 − 52 = 194 and ends at 238; right floor: it
        // starts at 314 + 8 = 322. Either way a rib of width jeu is left against the beam.
        const double x = gauche ? pres - (i + 1) * (largeurBloc + jeu) : pres + jeu + i * (largeurBloc + jeu);
        // Blocks run from 133 to 153, 3 below the table and 3 above the floor's underside at 156.
        const QRectF bloc(x, HautPlancher + EpTable + 3, largeurBloc, EpPlancher - EpTable - 6);
        p.setBrush(QColor(238, 235, 228));
        p.drawRoundedRect(bloc, 3, 3);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(bloc.adjusted(7, 5, -7, -5), 2, 2);
    }
    // Hatching of the compression table.
    p.setPen(QPen(BetonFonce, 0.8));
    // Starting EpTable before x0 lets the 45° strokes fill the band's left end too.
    for (double x = x0 - EpTable; x < x1 + EpTable; x += 7)
        p.drawLine(QPointF(x, HautPlancher + EpTable), QPointF(x + EpTable, HautPlancher));
    p.restore();

    p.setPen(QPen(Trait, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(contour);
}

// The linear load: a masonry wall standing on the beam.
void peindreMur(QPainter &p)
{
    const QRectF mur(QPointF(MurG, HautMur), QPointF(MurD, HautPlancher));
    p.save();
    p.fillRect(mur, Joint);
    p.setClipRect(mur);
    const double assise = 12, longueur = 26;
    int rang = 0;
    // Courses are laid from the floor upward; the last one starts above HautMur and is clipped.
    // Every other course is offset by half a brick.
    for (double y = HautPlancher - assise; y > HautMur - assise; y -= assise, ++rang) {
        const double decalage = (rang % 2) ? longueur / 2 : 0;
        for (double x = MurG - decalage; x < MurD; x += longueur)
            p.fillRect(QRectF(x + 1, y + 1, longueur - 2, assise - 2), Brique);
    }
    p.restore();
    p.setPen(QPen(Trait, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(mur);
    // The load comes down on the beam.
    p.setPen(QPen(Trait, 1.2));
    p.setBrush(Trait);
    // Three arrows from y = 4 down to the wall's top.
    for (double x : {MurG + 10.0, (MurG + MurD) / 2, MurD - 10.0}) {
        p.drawLine(QPointF(x, 4), QPointF(x, HautMur - 5));
        p.drawPolygon(
            QPolygonF({QPointF(x - 3.5, HautMur - 8), QPointF(x + 3.5, HautMur - 8), QPointF(x, HautMur - 2)}));
    }
}

void peindreSection(QPainter &p)
{
    const QRectF poutre = PeintrePoutre::cadrePoutre();
    QLinearGradient degrade(poutre.topLeft(), poutre.topRight());
    degrade.setColorAt(0, Beton.darker(106));
    degrade.setColorAt(0.5, Beton.lighter(104));
    degrade.setColorAt(1, Beton.darker(110));
    p.setPen(QPen(Trait, 2));
    p.setBrush(degrade);
    p.drawRect(poutre);
    // Bottom wires.
    p.setPen(Qt::NoPen);
    p.setBrush(Acier);
    const double yFils = BasPoutre - 12;
    // Bottom row: spacing (68 − 26) / 3 = 14 gives x = 259, 273, 287, 301. The upper pair falls at
    // 270 and 290.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(PoutreG + 13 + i * (PoutreD - PoutreG - 26) / 3, yFils), 3.6, 3.6);
    for (int i = 0; i < 2; ++i)
        p.drawEllipse(QPointF(PoutreG + 24 + i * (PoutreD - PoutreG - 48), yFils - 11), 3.6, 3.6);

    // Downstand under the floor.
    p.setPen(QPen(Trait, 1));
    p.setBrush(Trait);
    // The dimension line stands 22 right of the beam, from the floors' underside at 156 to the
    // beam's underside at 236.
    const double xCote = PoutreD + 22;
    const double haut = HautPlancher + EpPlancher;
    p.drawLine(QPointF(PoutreD + 4, BasPoutre), QPointF(xCote + 6, BasPoutre));
    p.drawLine(QPointF(xCote, haut + 2), QPointF(xCote, BasPoutre - 2));
    p.drawPolygon(QPolygonF({QPointF(xCote - 3, haut + 8), QPointF(xCote + 3, haut + 8), QPointF(xCote, haut + 1)}));
    p.drawPolygon(QPolygonF(
        {QPointF(xCote - 3, BasPoutre - 8), QPointF(xCote + 3, BasPoutre - 8), QPointF(xCote, BasPoutre - 1)}));
    QFont f = p.font();
    f.setPixelSize(12);
    f.setItalic(true);
    p.setFont(f);
    p.drawText(QRectF(xCote + 6, haut, 90, BasPoutre - haut), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Retombée"));
    f.setItalic(false);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(PoutreG - 40, BasPoutre + 6, PoutreD - PoutreG + 80, 18), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Poutre"));
}

void peindreContour(QPainter &p, ElementPI e, bool survol)
{
    const QRectF r = PeintrePoutre::cadreElement(e);
    p.setPen(QPen(QColor(120, 120, 120), 1.2, Qt::DashLine));
    p.setBrush(survol ? QColor(60, 120, 200, 40) : QColor(255, 255, 255, 0));
    p.drawRoundedRect(r, 5, 5);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(false);
    f.setItalic(false);
    p.setFont(f);
    p.setPen(QColor(110, 110, 110));
    const QString texte
        = e == ElementPI::ChargeLineaire ? NomElement(e).replace(QLatin1Char(' '), QLatin1Char('\n')) : NomElement(e);
    // The "+" under the name marks the outline as a place to add the element.
    p.drawText(r.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, texte + QStringLiteral("\n+"));
}

} // namespace

QRectF PeintrePoutre::cadrePoutre()
{
    return QRectF(QPointF(PoutreG, HautPlancher), QPointF(PoutreD, BasPoutre));
}

QRectF PeintrePoutre::cadreElement(ElementPI e)
{
    switch (e) {
    case ElementPI::PlancherGauche:
        return QRectF(QPointF(PlancherG, HautPlancher), QPointF(PoutreG, HautPlancher + EpPlancher));
    case ElementPI::PlancherDroite:
        return QRectF(QPointF(PoutreD, HautPlancher), QPointF(PlancherD, HautPlancher + EpPlancher));
    case ElementPI::ChargeLineaire:
        return QRectF(QPointF(MurG, HautMur), QPointF(MurD, HautPlancher));
    }
    return {};
}

QRectF PeintrePoutre::zone(ElementPI e)
{
    // A little more than the picture, so that a thin floor is easy to hit.
    switch (e) {
    case ElementPI::PlancherGauche:
        // A 36-high floor becomes an 80-high zone.
        return cadreElement(e).adjusted(0, -22, 0, 22);
    case ElementPI::PlancherDroite:
        return cadreElement(e).adjusted(0, -22, 0, 22);
    case ElementPI::ChargeLineaire:
        // The wall's zone grows sideways and upward; sideways it overlaps the floors' zones by 4,
        // and elementEn then returns the element that comes first in ElementPI order.
        return cadreElement(e).adjusted(-12, -18, 12, 0);
    }
    return {};
}

QTransform PeintrePoutre::transformation(const QRectF &cible)
{
    const QRectF pl = plan();
    // Example: a 360 × 200 target gives min(0.643, 0.714) = 0.643, so the plan becomes 360 × 180
    // and dy = 10 centres it vertically.
    const double echelle = std::min(cible.width() / pl.width(), cible.height() / pl.height());
    const double dx = cible.left() + (cible.width() - pl.width() * echelle) / 2;
    const double dy = cible.top() + (cible.height() - pl.height() * echelle) / 2;
    return QTransform(echelle, 0, 0, echelle, dx, dy);
}

void PeintrePoutre::peindre(QPainter &p, const QRectF &cible, const PresenceElements &presents, const Options &options)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Combined with the painter's current transform, so a transform already set by the caller,
    // such as for a printed page, is kept.
    p.setTransform(transformation(cible), true);

    // The section is painted after the floors so it covers their ends, and the wall after the
    // section so it stands on it.
    if (presents[static_cast<int>(ElementPI::PlancherGauche)])
        peindrePlancher(p, true);
    if (presents[static_cast<int>(ElementPI::PlancherDroite)])
        peindrePlancher(p, false);
    if (options.section)
        peindreSection(p);
    if (presents[static_cast<int>(ElementPI::ChargeLineaire)])
        peindreMur(p);

    if (options.contours) {
        for (int i = 0; i < NbElementsPI; ++i)
            if (!presents[i])
                peindreContour(p, static_cast<ElementPI>(i), options.survol == i);
    }
    // A present element under the mouse gets a frame instead of a tinted outline.
    if (options.survol >= 0 && presents[options.survol]) {
        p.setPen(QPen(QColor(60, 120, 200), 1.5));
        p.setBrush(QColor(60, 120, 200, 30));
        p.drawRoundedRect(cadreElement(static_cast<ElementPI>(options.survol)).adjusted(-2, -2, 2, 2), 4, 4);
    }
    p.restore();
}

// --- The widget -----------------------------------------------------------------

DessinPoutre::DessinPoutre(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IPoutre"));
    setFocusPolicy(Qt::NoFocus);
    // Tracking brings mouseMoveEvent without a button pressed, which the hover needs.
    setMouseTracking(true);
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // With heightForWidth giving w / 2, the widget keeps the 2:1 shape of the plan.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void DessinPoutre::definirPresent(ElementPI e, bool present)
{
    m_presents[static_cast<int>(e)] = present;
    majBulle();
    update();
}

QPoint DessinPoutre::pointZone(ElementPI e) const
{
    // Same transform as paintEvent, so the point falls on the drawn zone.
    const QTransform t = PeintrePoutre::transformation(QRectF(rect()));
    return t.map(PeintrePoutre::zone(e).center()).toPoint();
}

int DessinPoutre::elementEn(const QPointF &point) const
{
    bool inversible = false;
    const QTransform inverse = PeintrePoutre::transformation(QRectF(rect())).inverted(&inversible);
    // The inverse fails when the scale is zero, as with an empty widget.
    if (!inversible)
        return -1;
    const QPointF q = inverse.map(point);
    for (int i = 0; i < NbElementsPI; ++i)
        if (PeintrePoutre::zone(static_cast<ElementPI>(i)).contains(q))
            return i;
    return -1;
}

void DessinPoutre::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(250, 249, 245));
    // Defaults keep the section and the outlines drawn.
    PeintrePoutre::Options o;
    o.survol = m_survol;
    PeintrePoutre::peindre(p, QRectF(rect()), m_presents, o);
}

void DessinPoutre::mousePressEvent(QMouseEvent *e)
{
    // A press with any other button clears m_appui, so its release cannot count as a click.
    m_appui = e->button() == Qt::LeftButton ? elementEn(e->position()) : -1;
    e->accept();
}

void DessinPoutre::mouseReleaseEvent(QMouseEvent *e)
{
    // A click counts when the button is released over the zone where it went down.
    const int ici = e->button() == Qt::LeftButton ? elementEn(e->position()) : -1;
    const int appui = m_appui;
    // Cleared whatever the outcome, so a later release without a new press cannot count.
    m_appui = -1;
    e->accept();
    if (ici >= 0 && ici == appui)
        emit zoneCliquee(static_cast<ElementPI>(ici));
}

void DessinPoutre::mouseMoveEvent(QMouseEvent *e)
{
    const int ici = elementEn(e->position());
    // Only a change of element repaints, not every move.
    if (ici != m_survol) {
        m_survol = ici;
        setCursor(ici >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        majBulle();
        update();
    }
}

void DessinPoutre::leaveEvent(QEvent *)
{
    // Leaving the widget brings no move event, so the hover is cleared here.
    if (m_survol != -1) {
        m_survol = -1;
        majBulle();
        update();
    }
}

void DessinPoutre::majBulle()
{
    if (m_survol < 0) {
        setToolTip(QStringLiteral("Cliquez sur le schéma pour ajouter ou effacer un plancher ou la charge linéaire"));
        return;
    }
    const auto e = static_cast<ElementPI>(m_survol);
    const QString nom = NomElement(e).toLower();
    // The text depends on presence, which is why definirPresent also calls majBulle.
    setToolTip(m_presents[m_survol] ? QStringLiteral("Cliquez pour effacer : %1").arg(nom)
                                    : QStringLiteral("Cliquez pour ajouter : %1").arg(nom));
}

} // namespace tavo::sommier
