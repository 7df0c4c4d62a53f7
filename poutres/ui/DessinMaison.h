#pragma once
// The small house in section that stands on the stock beam.
//
// The beam is seen end-on in the middle of the ground floor; beside it the two
// ground floors, on it the wall that carries the upper levels, then the two
// intermediate floors, the upper wall and the two roof slopes. Each element has
// its picture (drawn only when the element is present) and its click zones; the
// same painting serves the screen and the printed page.
//
// Everything is drawn in a fixed 640 × 460 plan that is scaled to the target.

#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>

class QPainter;

namespace tavo::poutres {

enum class ElementMaison : int {
    Plancher1 = 0, // ground floor, left
    Plancher2,     // ground floor, right
    MurBas,        // wall on the beam (lower wall picture)
    Plancher3,     // intermediate floor, left
    Plancher4,     // intermediate floor, right
    MurHaut,       // upper wall
    Couverture5,   // roof slope, left
    Couverture6    // roof slope, right
};
inline constexpr int NbElementsMaison = 8;

using VisibiliteMaison = std::array<bool, NbElementsMaison>;

// Geometry and painting of the house, shared by the screen and the report.
class PeintreMaison {
public:
    static QRectF plan() { return QRectF(0, 0, 640, 460); }

    // Click zones of an element in plan coordinates (the left roof slope has
    // two, the right one three: the slope, its gutter, and the chimney).
    static QList<QPolygonF> zones(ElementMaison e);
    // Where the element's data block goes on the printed page (plan coordinates).
    static QRectF cadreTexte(ElementMaison e);
    // Where the element's caption goes on the screen (plan coordinates).
    static QPointF ancreLibelle(ElementMaison e);

    // Maps the plan onto `cible`, keeping its proportions, centred.
    static QTransform transformation(const QRectF &cible);

    struct Options {
        bool ciel = true;                             // sky and lawn behind the house (screen)
        bool libelles = false;                        // captions of the present elements
        std::array<QString, NbElementsMaison> textes; // captions
    };
    // Paints the house frame, the beam and the pictures of the visible elements.
    static void peindre(QPainter &p, const QRectF &cible, const VisibiliteMaison &visibles, const Options &options);
    // The frame alone (ground, outer walls, beam), scaled onto `cible`.
    static void peindreCadre(QPainter &p, const QRectF &cible, bool ciel);
    // One element's picture alone, scaled onto `cible` like the whole house.
    static void peindreElement(QPainter &p, const QRectF &cible, ElementMaison e);
    // One element's picture in plan coordinates (the painter already mapped).
    static void peindreElement(QPainter &p, ElementMaison e);
};

// The drawing on the screen: shows the pictures of the present elements, the
// outlines of the places where an element can be added, and tells which
// element's zone the user clicked. It never takes the keyboard focus, so the
// edit being typed in is left only when the window moves the focus.
class DessinMaison : public QWidget {
    Q_OBJECT
public:
    explicit DessinMaison(QWidget *parent = nullptr);

    bool estVisible(ElementMaison e) const { return m_visibles[static_cast<int>(e)]; }
    void definirVisible(ElementMaison e, bool visible);
    const VisibiliteMaison &visibles() const { return m_visibles; }

    // A disabled zone reacts to nothing (the intermediate floors under a single wall).
    bool zoneActive(ElementMaison e) const { return m_actives[static_cast<int>(e)]; }
    void definirZoneActive(ElementMaison e, bool active);

    void definirLibelle(ElementMaison e, const QString &texte);
    QString libelle(ElementMaison e) const { return m_libelles[static_cast<int>(e)]; }

    // Widget point at the centre of an element's zone (for tests and scripts);
    // the last zone of an element whose name is written is its name.
    QPoint pointZone(ElementMaison e, int zone = 0) const;
    // The zones an element answers to, in plan coordinates: the shapes of
    // PeintreMaison::zones, then the place of its name on the drawing.
    QList<QPolygonF> zonesElement(ElementMaison e) const;
    // Where an element's name is written (plan coordinates); empty without a name.
    QRectF cadreLibelle(ElementMaison e) const;
    // Element whose active zone holds the widget point, or -1.
    int elementEn(const QPointF &point) const;

    QSize sizeHint() const override { return QSize(640, 460); }
    QSize minimumSizeHint() const override { return QSize(400, 288); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return w * 460 / 640; }

signals:
    void zoneCliquee(tavo::poutres::ElementMaison e);
    void survole(); // the mouse passes over the drawing

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *) override;
    bool event(QEvent *e) override;

private:
    VisibiliteMaison m_visibles{};
    std::array<bool, NbElementsMaison> m_actives;
    std::array<QString, NbElementsMaison> m_libelles;
    int m_survol = -1;
};

} // namespace tavo::poutres
