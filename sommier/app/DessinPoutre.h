#pragma once
// The industrial beam seen in section, with what loads it.
//
// The beam stands in the middle, its downstand hanging below the floors; a
// floor can bear on it from the left and from the right, and a linear load
// (drawn as a wall) can stand on it. Each of the three elements has its
// picture, drawn only when the element is present, and a click zone; an absent
// element shows a dashed outline where clicking adds it. The same painting
// serves the screen and the printed page.
//
// Everything is drawn in a fixed 560 × 280 plan scaled to the target.

#include "ElementsPI.h"

#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>

class QPainter;

namespace tavo::sommier {

class PeintrePoutre {
public:
    static QRectF plan() { return QRectF(0, 0, 560, 280); }

    // Click zone of an element, in plan coordinates.
    static QRectF zone(ElementPI e);
    // The picture of an element, in plan coordinates.
    static QRectF cadreElement(ElementPI e);
    // The beam's section, in plan coordinates.
    static QRectF cadrePoutre();

    // Maps the plan onto `cible`, keeping its proportions, centred.
    static QTransform transformation(const QRectF &cible);

    struct Options {
        bool section = true;  // the beam itself
        bool contours = true; // dashed outlines of the absent elements (screen)
        int survol = -1;      // element under the mouse (screen)
    };
    static void peindre(QPainter &p, const QRectF &cible, const PresenceElements &presents, const Options &options);
};

// The drawing on the screen. It never takes the keyboard focus, so the edit
// being typed in is left only when the window moves the focus.
class DessinPoutre : public QWidget {
    Q_OBJECT
public:
    explicit DessinPoutre(QWidget *parent = nullptr);

    bool estPresent(ElementPI e) const { return m_presents[static_cast<int>(e)]; }
    void definirPresent(ElementPI e, bool present);
    const PresenceElements &presents() const { return m_presents; }

    // Widget point at the centre of an element's zone (tests and scripts).
    QPoint pointZone(ElementPI e) const;
    // Element whose zone holds the widget point, or -1.
    int elementEn(const QPointF &point) const;

    QSize sizeHint() const override { return QSize(560, 280); }
    QSize minimumSizeHint() const override { return QSize(360, 180); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return w / 2; }

signals:
    void zoneCliquee(tavo::sommier::ElementPI e);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *) override;

private:
    void majBulle();

    PresenceElements m_presents{};
    int m_survol = -1;
    int m_appui = -1;
};

} // namespace tavo::sommier
