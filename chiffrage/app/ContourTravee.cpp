/*
 * Reads a span outline from a quote document's JSON object with strict checks, writes it back as
 * JSON, and lays it on a plan to get the surface to price. LireContour stops at the first fault,
 * with a French message naming its place under chemin, such as "travees[2].contour[3][1]"; the
 * small helpers build those places and messages. LireTexteContour parses stored text strictly and
 * feeds the same reader with an empty path, so stored outlines and document outlines pass the same
 * checks. SurfaceAChiffrerContour turns the outline and the product sizes into the plan's input,
 * calls PoserPlancher, and maps its refusal back onto a field's place.
 */
#include "ContourTravee.h"

#include "UCalculDevis.h"
#include "UPlanPose.h"

#include "LectureStricte.h"
#include "LigneCommande.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace tavo::chiffrage {

namespace {

// Joins a dotted path; with an empty chemin the field name stands alone, as for stored text.
QString lieu(const QString &chemin, const QString &champ)
{
    return chemin.isEmpty() ? champ : chemin + QLatin1Char('.') + champ;
}

QString refus(const QString &place, const QString &quoi)
{
    return QStringLiteral("« %1 » : %2").arg(place, quoi);
}

// Only a JSON number is accepted: a string such as "1.5" or a null is refused rather than read as
// 0.
bool nombre(const QJsonValue &v, const QString &place, double &x, QString &erreur)
{
    if (!v.isDouble()) {
        erreur = refus(place, QStringLiteral("un nombre est attendu."));
        return false;
    }
    x = v.toDouble();
    return true;
}

// An absent field leaves b as it is, which after LireContour's reset is the struct default; a
// present value that is not a boolean, such as 1, is refused.
bool booleen(const QJsonObject &o, const QString &champ, const QString &chemin, bool &b, QString &erreur)
{
    if (!o.contains(champ))
        return true;
    if (!o.value(champ).isBool()) {
        erreur = refus(lieu(chemin, champ), QStringLiteral("true ou false est attendu."));
        return false;
    }
    b = o.value(champ).toBool();
    return true;
}

} // namespace

bool LireContour(const QJsonObject &o, const QString &chemin, DocumentContour &d, QString &erreur)
{
    // Resetting first makes any absent optional field keep DocumentContour's default.
    d = DocumentContour();
    const QString champContour = lieu(chemin, QStringLiteral("contour"));
    if (!o.contains(QStringLiteral("contour"))) {
        erreur = refus(champContour, QStringLiteral("il manque."));
        return false;
    }
    if (!o.value(QStringLiteral("contour")).isArray()) {
        erreur = refus(champContour, QStringLiteral("une liste de points [x, y] est attendue."));
        return false;
    }
    const QJsonArray points = o.value(QStringLiteral("contour")).toArray();
    // The count is checked before any point is read, so an oversized list is refused at once with
    // the plan's own wording and limit.
    if (points.size() > PointsContourMaxi) {
        erreur = refus(champContour,
                       QString::fromStdString(TexteRefusPlan({RefusPlan::Genre::TropDePoints, PointsContourMaxi, 0})));
        return false;
    }
    for (int i = 0; i < points.size(); ++i) {
        const QString place = QStringLiteral("%1[%2]").arg(champContour).arg(i);
        // A non-array entry gives an empty xy and is refused by the test below.
        const QJsonArray xy = points[i].toArray();
        if (!points[i].isArray() || xy.size() != 2) {
            erreur = refus(place, QStringLiteral("un point [x, y] est attendu."));
            return false;
        }
        double x = 0, y = 0;
        if (!nombre(xy[0], place + QStringLiteral("[0]"), x, erreur)
            || !nombre(xy[1], place + QStringLiteral("[1]"), y, erreur))
            return false;
        d.contour.append(QPointF(x, y));
    }

    const QString champAppui = lieu(chemin, QStringLiteral("appui"));
    if (!o.contains(QStringLiteral("appui"))) {
        erreur = refus(champAppui, QStringLiteral("il manque (le numéro du côté d'appui)."));
        return false;
    }
    double appui = 0;
    if (!nombre(o.value(QStringLiteral("appui")), champAppui, appui, erreur))
        return false;
    // Only a whole, finite number names a side: 2 passes, while 2.5 and infinities are refused.
    if (!std::isfinite(appui) || appui != std::floor(appui)) {
        erreur = refus(champAppui, QStringLiteral("un numéro de côté entier est attendu."));
        return false;
    }
    // A number far beyond any outline names a side that does not exist.
    d.appui = int(std::clamp(appui, -1e9, 1e9));

    // The field is optional; when present, every entry must be an object holding exactly x, y,
    // largeur and longueur, each a number.
    if (o.contains(QStringLiteral("tremies"))) {
        const QString champTremies = lieu(chemin, QStringLiteral("tremies"));
        if (!o.value(QStringLiteral("tremies")).isArray()) {
            erreur = refus(champTremies, QStringLiteral("une liste est attendue."));
            return false;
        }
        const QJsonArray tremies = o.value(QStringLiteral("tremies")).toArray();
        if (tremies.size() > TremiesMaxi) {
            erreur = refus(champTremies,
                           QString::fromStdString(TexteRefusPlan({RefusPlan::Genre::TropDeTremies, TremiesMaxi, 0})));
            return false;
        }
        const QStringList champs{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("largeur"),
                                 QStringLiteral("longueur")};
        for (int i = 0; i < tremies.size(); ++i) {
            const QString place = QStringLiteral("%1[%2]").arg(champTremies).arg(i);
            if (!tremies[i].isObject()) {
                erreur = refus(place, QStringLiteral("un objet est attendu."));
                return false;
            }
            const QJsonObject r = tremies[i].toObject();
            // Unknown keys are checked first, so a misspelled "Largeur" is reported as unknown
            // rather than largeur as missing.
            for (auto it = r.begin(); it != r.end(); ++it)
                if (!champs.contains(it.key())) {
                    erreur = refus(place + QLatin1Char('.') + it.key(), QStringLiteral("ce champ est inconnu."));
                    return false;
                }
            double v[4];
            for (int k = 0; k < 4; ++k) {
                const QString c = place + QLatin1Char('.') + champs[k];
                if (!r.contains(champs[k])) {
                    erreur = refus(c, QStringLiteral("il manque."));
                    return false;
                }
                if (!nombre(r.value(champs[k]), c, v[k], erreur))
                    return false;
            }
            // Largeur becomes the width along x and longueur the height along y; sizes and
            // positions are checked only when the outline is laid.
            d.tremies.append(QRectF(v[0], v[1], v[2], v[3]));
        }
    }
    // Both flags are optional; the second is read only if the first passed.
    return booleen(o, QStringLiteral("acoustique"), chemin, d.acoustique, erreur)
        && booleen(o, QStringLiteral("etaye"), chemin, d.etaye, erreur);
}

// tremies and both flags are always written, even when empty or at their defaults, and each
// coordinate goes through NombreJson.
QJsonObject ContourEnJson(const DocumentContour &d)
{
    QJsonArray points, tremies;
    for (const QPointF &p : d.contour)
        points.append(QJsonArray{NombreJson(p.x()), NombreJson(p.y())});
    for (const QRectF &r : d.tremies)
        tremies.append(QJsonObject{{QStringLiteral("x"), NombreJson(r.x())},
                                   {QStringLiteral("y"), NombreJson(r.y())},
                                   {QStringLiteral("largeur"), NombreJson(r.width())},
                                   {QStringLiteral("longueur"), NombreJson(r.height())}});
    return {{QStringLiteral("contour"), points},
            {QStringLiteral("appui"), d.appui},
            {QStringLiteral("tremies"), tremies},
            {QStringLiteral("acoustique"), d.acoustique},
            {QStringLiteral("etaye"), d.etaye}};
}

QString TexteContour(const DocumentContour &d)
{
    return QString::fromUtf8(QJsonDocument(ContourEnJson(d)).toJson(QJsonDocument::Compact));
}

// Strict parsing comes first; a valid JSON value that is not an object, such as a bare list, is
// refused before any field is read.
bool LireTexteContour(const QString &texte, DocumentContour &d, QString &erreur)
{
    QJsonValue v;
    if (!LireJsonStrict(texte.toUtf8(), v, erreur))
        return false;
    if (!v.isObject()) {
        erreur = QStringLiteral("Le contour enregistré n'est pas un objet JSON.");
        return false;
    }
    return LireContour(v.toObject(), QString(), d, erreur);
}

// surface is changed only on success.
bool SurfaceAChiffrerContour(const DocumentContour &d, const QString &poutrelle, bool jumelee,
                             const ProduitEntrevous &entrevous, double &surface, QString &raison, const QString &chemin)
{
    EntreePlan e;
    for (const QPointF &p : d.contour)
        e.contour.push_back({p.x(), p.y()});
    e.appui = d.appui;
    for (const QRectF &r : d.tremies)
        e.tremies.push_back({r.x(), r.y(), r.width(), r.height()});
    // Paired joists double the rib: a joist 12 cm wide gives b = 2 × 12 / 100 = 0.24 m.
    e.nombre = jumelee ? 2 : 1;
    e.b = e.nombre * LargeurPoutrelle(poutrelle.toStdString()) / 100.0;
    // The block width loses 4 cm before conversion to metres: a Largeur of 60 gives lb = 0.56 m.
    e.lb = (entrevous.Largeur - 4) / 100.0;
    e.c = entrevous.Coupe / 100.0;
    e.acoustique = d.acoustique;
    e.etaye = d.etaye;
    ResultatPlan r;
    RefusPlan refusPlan;
    if (!PoserPlancher(e, r, refusPlan)) {
        raison = QString::fromStdString(TexteRefusPlan(refusPlan));
        if (!chemin.isEmpty()) {
            using G = RefusPlan::Genre;
            QString place = lieu(chemin, QStringLiteral("contour"));
            switch (refusPlan.genre) {
            case G::CoordonneeNonFinie:
            case G::PointsConfondus:
                // The plan counts points and openings from 1, while the document lists them from
                // 0, so numero 3 names contour[2].
                place += QStringLiteral("[%1]").arg(refusPlan.numero - 1);
                break;
            case G::AppuiInexistant:
                place = lieu(chemin, QStringLiteral("appui"));
                break;
            case G::TremieNonFinie:
            case G::TremieVide:
            case G::TremieHorsContour:
            case G::TremiesChevauchees:
                place = lieu(chemin, QStringLiteral("tremies[%1]").arg(refusPlan.numero - 1));
                break;
            // Other refusals point at the contour field as a whole.
            default:
                break;
            }
            raison = refus(place, raison);
        }
        return false;
    }
    // To the square millimetre, as the plan gives it.
    surface = std::round(r.surfaceAChiffrer * 1e6) / 1e6;
    return true;
}

} // namespace tavo::chiffrage
