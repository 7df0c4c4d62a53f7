#pragma once
// The laying and propping plan of one floor, as the dialog, the command line,
// the printed page and the tests drive it: the inputs as typed, the products
// read from the price base as the quote reads them, the layout, its result as
// JSON and as a short text.

#include "UPlanPose.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace tavo::chiffrage {

// Block families of the quote window: the table each one lists.
enum class FamillePlan { Beton = 0, Polystyrene = 1, Autre = 2 };
QString TableFamillePlan(FamillePlan f);
// "beton", "polystyrene", "autre" (the document's words).
QString MotFamillePlan(FamillePlan f);

struct SaisiePlan {
    QString poutrelle;
    bool jumelee = false;
    FamillePlan famille = FamillePlan::Beton;
    QString entrevous;
    QList<QPointF> contour; // m
    int appui = 1;
    QList<QRectF> tremies; // x, y, largeur (along x), longueur (along y), m
    bool acoustique = false;
    bool etaye = true;
};

// Outlines of the surface calculator's shapes, from the origin: a rectangle
// L1 along x by L2 along y; an L whose upright leg is L1 wide, bottom leg L2
// high, overall L3 wide and L4 high.
QList<QPointF> ContourRectangle(double L1, double L2);
QList<QPointF> ContourEnL(double L1, double L2, double L3, double L4);

// The choices of the window's lists, in the price base's order.
bool ListePoutrelles(QStringList &types, QString *erreur);
bool ListeEntrevous(FamillePlan famille, QStringList &designations, QString *erreur);

// The largest document read: far above any outline typed or drawn.
inline constexpr qint64 TailleDocumentPlanMax = 4 * 1024 * 1024;

// Reads a plan document (strict JSON: duplicate keys, unknown fields, wrong
// types refused, naming the field as the document writes it, "contour[2]").
bool LireDocumentPlan(const QByteArray &octets, SaisiePlan &saisie, QString &erreur);

class EtudePlan {
public:
    enum class Issue { Posee, Refusee, ErreurBase };

    SaisiePlan &saisie() { return m_saisie; }
    const SaisiePlan &saisie() const { return m_saisie; }

    // Reads the products (one query per table) and lays the floor. A refusal
    // (unknown product, outline or opening that cannot be laid) and a
    // catalogue error are said through the message seam and kept in refus().
    Issue calculer();
    bool posee() const { return m_posee; }
    const ResultatPlan &resultat() const { return m_resultat; }
    const QString &refus() const { return m_refus; }
    // The products as read: rib width and bay, m; block length, m.
    double largeurBlocCm() const { return m_largeurCm; }
    double coupeCm() const { return m_coupeCm; }

    // The result's fields for the JSON output ("plan", "poutrelles",
    // "entrevous", "etais", "chevetres", "quantitatif"), or the same keys
    // empty (null, empty lists) before a layout.
    QJsonObject enJson() const;
    static QJsonObject jsonVide();
    // A short French summary, one line each.
    QStringList resume() const;

private:
    bool lireProduits(QString &erreur, bool &base);

    SaisiePlan m_saisie;
    ResultatPlan m_resultat;
    bool m_posee = false;
    QString m_refus;
    double m_largeurCm = 0;
    double m_coupeCm = 0;
};

// "Plan de pose indicatif, à faire valider par le bureau d'études du fabricant"
QString AvertissementPlan();

} // namespace tavo::chiffrage
