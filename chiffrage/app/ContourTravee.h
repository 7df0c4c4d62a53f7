#pragma once
// The outline of a floor span laid on a plan, as a quote keeps it: the points
// of the outline (m), the side it bears on, its openings, the acoustic
// build-up and the props. The span's joist and block are the line's own. Read
// from a quote document or from the stored JSON text, written back as that
// text, and laid with the span's products to give the surface to price (the
// outline grown by the bearings, less the openings).

#include "PrixDevis.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace tavo::chiffrage {

struct DocumentContour {
    QList<QPointF> contour; // m
    int appui = 1;          // bearing side, from 1
    QList<QRectF> tremies;  // x, y, largeur (along x), longueur (along y), m
    bool acoustique = false;
    bool etaye = true;
    bool operator==(const DocumentContour &) const = default;
};

// The fields of an outline in a document object: "contour" (required),
// "appui" (required), "tremies", "acoustique", "etaye" (optional); other
// fields are left to the caller. A fault names its place under `chemin`
// ("travees[2].contour[3]"); the limits are those of a plan (points,
// openings).
bool LireContour(const QJsonObject &o, const QString &chemin, DocumentContour &d, QString &erreur);
// The stored text (compact JSON, numbers in their shortest form) and back.
QString TexteContour(const DocumentContour &d);
bool LireTexteContour(const QString &texte, DocumentContour &d, QString &erreur);
QJsonObject ContourEnJson(const DocumentContour &d);

// Lays the outline with a span's joist (its type gives the rib's width),
// arrangement and block (Largeur and Coupe, cm) and gives the surface to
// price, m², to the square millimetre. False with the French reason when it
// cannot be laid; with a `chemin` ("travees[2]") the reason names the place of
// the point, side or opening at fault ("travees[2].contour[3]").
bool SurfaceAChiffrerContour(const DocumentContour &d, const QString &poutrelle, bool jumelee,
                             const ProduitEntrevous &entrevous, double &surface, QString &refus,
                             const QString &chemin = {});

} // namespace tavo::chiffrage
