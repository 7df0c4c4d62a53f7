/*
 * Prepares and runs the laying plan of one floor. A SaisiePlan, filled by the window or by
 * LireDocumentPlan from a strict JSON document, names the joist, the block, the outline and its
 * openings. calculer reads the joist and block rows from the price base, converts their
 * centimetres to metres and hands them with the outline to PoserPlancher. The result is kept with
 * a laid flag and a refusal text and is read through enJson, resume and the DXF writer; each gives
 * empty output until a calculer call succeeds, and each calculer call first clears the previous
 * result.
 */
#include "EtudePlan.h"

#include "ContourTravee.h"
#include "UCalculDevis.h"

#include "Catalogue.h"
#include "Formatage.h"
#include "LectureStricte.h"
#include "LignesCatalogue.h"
#include "LigneCommande.h"
#include "Messages.h"

#include <QJsonArray>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <map>

namespace tavo::chiffrage {

QString TableFamillePlan(FamillePlan f)
{
    // Beton, and any value outside the three listed, falls through to the concrete table.
    switch (f) {
    case FamillePlan::Polystyrene:
        return QStringLiteral("PENTPOL");
    case FamillePlan::Autre:
        return QStringLiteral("PENTAUT");
    case FamillePlan::Beton:
        break;
    }
    return QStringLiteral("PENTBET");
}

QString MotFamillePlan(FamillePlan f)
{
    switch (f) {
    case FamillePlan::Polystyrene:
        return QStringLiteral("polystyrene");
    case FamillePlan::Autre:
        return QStringLiteral("autre");
    case FamillePlan::Beton:
        break;
    }
    return QStringLiteral("beton");
}

QString AvertissementPlan()
{
    return QStringLiteral("Plan de pose indicatif, à faire valider par le bureau d'études du fabricant");
}

QList<QPointF> ContourRectangle(double L1, double L2)
{
    // Corners listed anticlockwise from the origin for positive L1 and L2, the direction the DXF
    // writer relies on to place side lengths outside.
    return {QPointF(0, 0), QPointF(L1, 0), QPointF(L1, L2), QPointF(0, L2)};
}

QList<QPointF> ContourEnL(double L1, double L2, double L3, double L4)
{
    // Anticlockwise from the origin along the bottom leg, then in to the inner corner at (L1, L2).
    // With L1 = 2, L2 = 3, L3 = 5 and L4 = 6 the outline encloses 5 × 6 − 3 × 3 = 21 m²; it is a
    // true L only when L3 > L1 and L4 > L2, as ControlerEnL checks.
    return {QPointF(0, 0), QPointF(L3, 0), QPointF(L3, L2), QPointF(L1, L2), QPointF(L1, L4), QPointF(0, L4)};
}

namespace {

bool liste(const QString &table, const QString &champ, QStringList &valeurs, QString *erreur)
{
    // Cleared first, so a failed call never leaves an older list behind. The table and field are
    // checked against the base and passed through Catalogue::identifiant before they enter the
    // query text.
    valeurs.clear();
    const QString t = Catalogue::tableVerifiee(table);
    const QString c = t.isEmpty() ? QString() : Catalogue::champVerifie(t, champ);
    if (t.isEmpty() || c.isEmpty()) {
        // The message tells a lost connection, a missing table and a missing field apart, in that
        // order of precedence.
        if (erreur)
            *erreur = !Catalogue::estConnecte() ? Catalogue::derniereErreur()
                : t.isEmpty()                   ? QStringLiteral("La table %1 manque dans la base de prix.").arg(table)
                              : QStringLiteral("La table %1 de la base de prix n'a pas de champ %2.").arg(table, champ);
        return false;
    }
    QSqlQuery q;
    if (!Catalogue::preparer(q,
                             QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                 .arg(Catalogue::identifiant(c), Catalogue::identifiant(t), Catalogue::ColonneOrdre()),
                             erreur)
        || !Catalogue::executer(q, erreur))
        return false;
    while (q.next())
        valeurs << q.value(0).toString();
    return true;
}

} // namespace

bool ListePoutrelles(QStringList &types, QString *erreur)
{
    return liste(QStringLiteral("PPOUTREL"), QStringLiteral("Type"), types, erreur);
}

bool ListeEntrevous(FamillePlan famille, QStringList &designations, QString *erreur)
{
    return liste(TableFamillePlan(famille), QStringLiteral("Designation"), designations, erreur);
}

// ------------------------------------------------------------------ document

namespace {

QString lieu(const QString &chemin, const QString &quoi)
{
    return QStringLiteral("« %1 » : %2").arg(chemin, quoi);
}

bool seulement(const QJsonObject &o, const QString &chemin, const QStringList &champs, QString &erreur)
{
    // Stops at the first key not in champs. The place named is the key alone at the root, or
    // chemin followed by a dot and the key otherwise.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!champs.contains(it.key())) {
            erreur = lieu(chemin.isEmpty() ? it.key() : chemin + QLatin1Char('.') + it.key(),
                          QStringLiteral("ce champ est inconnu."));
            return false;
        }
    return true;
}

} // namespace

bool LireDocumentPlan(const QByteArray &octets, SaisiePlan &s, QString &erreur)
{
    // Starts from a fresh SaisiePlan, so a field the document may omit, such as jumelee or
    // famille, keeps its default (false, Beton) rather than a previous document's value.
    s = SaisiePlan();
    QJsonValue racine;
    if (!LireJsonStrict(octets, racine, erreur))
        return false;
    if (!racine.isObject()) {
        erreur = QStringLiteral("Le document doit être un objet JSON { … }.");
        return false;
    }
    const QJsonObject o = racine.toObject();
    // Unknown top-level keys are refused before any field is read, so a misspelt optional field is
    // reported instead of quietly taking its default.
    if (!seulement(o, {},
                   {QStringLiteral("poutrelle"), QStringLiteral("jumelee"), QStringLiteral("famille"),
                    QStringLiteral("entrevous"), QStringLiteral("contour"), QStringLiteral("appui"),
                    QStringLiteral("tremies"), QStringLiteral("acoustique"), QStringLiteral("etaye")},
                   erreur))
        return false;

    // A required text field. For famille it is called only after contains() has held, so there
    // only the type check can fail.
    auto texte = [&](const QString &champ, QString &t) {
        if (!o.contains(champ)) {
            erreur = lieu(champ, QStringLiteral("il manque."));
            return false;
        }
        if (!o.value(champ).isString()) {
            erreur = lieu(champ, QStringLiteral("un texte est attendu."));
            return false;
        }
        t = o.value(champ).toString();
        return true;
    };
    // An optional boolean: when absent, b is left as it stands, here SaisiePlan's default.
    auto booleen = [&](const QString &champ, bool &b) {
        if (!o.contains(champ))
            return true;
        if (!o.value(champ).isBool()) {
            erreur = lieu(champ, QStringLiteral("true ou false est attendu."));
            return false;
        }
        b = o.value(champ).toBool();
        return true;
    };
    // Checked in this order, so a document missing both poutrelle and entrevous reports poutrelle.
    if (!texte(QStringLiteral("poutrelle"), s.poutrelle) || !texte(QStringLiteral("entrevous"), s.entrevous)
        || !booleen(QStringLiteral("jumelee"), s.jumelee))
        return false;
    if (o.contains(QStringLiteral("famille"))) {
        QString f;
        if (!texte(QStringLiteral("famille"), f))
            return false;
        // Only the three lower-case words of MotFamillePlan are accepted; "Beton" with a capital
        // is refused.
        if (f == QStringLiteral("beton"))
            s.famille = FamillePlan::Beton;
        else if (f == QStringLiteral("polystyrene"))
            s.famille = FamillePlan::Polystyrene;
        else if (f == QStringLiteral("autre"))
            s.famille = FamillePlan::Autre;
        else {
            erreur = lieu(QStringLiteral("famille"),
                          QStringLiteral("« beton », « polystyrene » ou « autre » est attendu."));
            return false;
        }
    }

    // The outline, its bearing side, openings, acoustic build-up and props,
    // read as a quote document's span reads them.
    DocumentContour d;
    // The remaining five fields are read from the same object with an empty path, so their errors
    // name them as at the root.
    if (!LireContour(o, QString(), d, erreur))
        return false;
    s.contour = d.contour;
    s.appui = d.appui;
    s.tremies = d.tremies;
    s.acoustique = d.acoustique;
    s.etaye = d.etaye;
    return true;
}

// --------------------------------------------------------------------- study

bool EtudePlan::lireProduits(QString &erreur, bool &base)
{
    // base tells the caller whether a failure comes from the price base itself (missing table or
    // field, failed query, unreadable number) or from the study's inputs (unknown product,
    // unusable dimensions); calculer maps this to ErreurBase or Refusee.
    base = false;
    auto lire = [&](const QString &table, const QString &champ, const QString &valeur, QSqlRecord &ligne,
                    bool &trouve) {
        // When the query finds no row, trouve stays false while the lambda still returns true,
        // leaving the "not found" message to the caller.
        trouve = false;
        const QString t = Catalogue::tableVerifiee(table);
        const QString c = t.isEmpty() ? QString() : Catalogue::champVerifie(t, champ);
        if (t.isEmpty() || c.isEmpty()) {
            erreur = !Catalogue::estConnecte() ? Catalogue::derniereErreur()
                : t.isEmpty()                  ? QStringLiteral("La table %1 manque dans la base de prix.").arg(table)
                              : QStringLiteral("La table %1 de la base de prix n'a pas de champ %2.").arg(table, champ);
            base = true;
            return false;
        }
        QSqlQuery q;
        // The value goes in as a bound parameter; the comma operator binds it just before executer
        // runs, and only once preparer has succeeded.
        if (!Catalogue::preparer(
                q,
                QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3")
                    .arg(Catalogue::identifiant(t), Catalogue::identifiant(c), Catalogue::ColonneOrdre()),
                &erreur)
            || (q.addBindValue(valeur), !Catalogue::executer(q, &erreur))) {
            base = true;
            return false;
        }
        // Only the first row in the base's order is kept when several share the value.
        if (q.next()) {
            ligne = q.record();
            trouve = true;
        }
        return true;
    };

    QSqlRecord p, e;
    bool trouve = false;
    if (!lire(QStringLiteral("PPOUTREL"), QStringLiteral("Type"), m_saisie.poutrelle, p, trouve))
        return false;
    if (!trouve) {
        erreur = QStringLiteral("La poutrelle « %1 » n'est pas dans la base de prix.").arg(m_saisie.poutrelle);
        return false;
    }
    const QString table = TableFamillePlan(m_saisie.famille);
    if (!lire(table, QStringLiteral("Designation"), m_saisie.entrevous, e, trouve))
        return false;
    if (!trouve) {
        erreur = QStringLiteral("L'entrevous « %1 » n'est pas dans la famille « %2 » de la base de prix.")
                     .arg(m_saisie.entrevous, MotFamillePlan(m_saisie.famille));
        return false;
    }
    // LectureLigne reads Largeur and Coupe from the block row as numbers; a value it cannot read
    // counts as a base error.
    LectureLigne lecture(table);
    lecture.nouvelleLigne();
    if (!lecture.nombre(e.value(QStringLiteral("Largeur")), "Largeur", m_largeurCm)
        || !lecture.nombre(e.value(QStringLiteral("Coupe")), "Coupe", m_coupeCm)) {
        erreur = lecture.erreur();
        base = true;
        return false;
    }
    // Written as !(x > …) so a NaN fails too. The width must exceed 4 cm because the rib spacing
    // subtracts 4 cm from it, and a zero Coupe would divide the count of blocks per metre.
    if (!(m_largeurCm > 4) || !(m_coupeCm > 0)) {
        erreur = QStringLiteral("L'entrevous « %1 » n'a pas de largeur (plus de 4 cm) ou de coupe utilisable dans la "
                                "base de prix.")
                     .arg(m_saisie.entrevous);
        return false;
    }
    return true;
}

EtudePlan::Issue EtudePlan::calculer()
{
    // Cleared first, so after any refusal posee() is false, resultat() is empty and refus() holds
    // only this call's reason.
    m_posee = false;
    m_resultat = ResultatPlan();
    m_refus.clear();
    QString erreur;
    bool base = false;
    if (!lireProduits(erreur, base)) {
        m_refus = erreur;
        MessageErreur(erreur);
        return base ? Issue::ErreurBase : Issue::Refusee;
    }
    EntreePlan e;
    for (const QPointF &p : m_saisie.contour)
        e.contour.push_back({p.x(), p.y()});
    e.appui = m_saisie.appui;
    // QRectF's width and height carry the document's largeur along x and longueur along y.
    for (const QRectF &r : m_saisie.tremies)
        e.tremies.push_back({r.x(), r.y(), r.width(), r.height()});
    // Metres for the layout: with "137" doubled, b = 2 × 13.5 / 100 = 0.27 m; a 60 cm block gives
    // lb = (60 − 4) / 100 = 0.56 m, and a Coupe of 20 cm gives c = 0.20 m.
    e.nombre = m_saisie.jumelee ? 2 : 1;
    e.b = e.nombre * LargeurPoutrelle(m_saisie.poutrelle.toStdString()) / 100.0;
    e.lb = (m_largeurCm - 4) / 100.0;
    e.c = m_coupeCm / 100.0;
    e.acoustique = m_saisie.acoustique;
    e.etaye = m_saisie.etaye;
    RefusPlan r;
    // On refusal, whatever PoserPlancher may have written into m_resultat stays there, but m_posee
    // stays false, so no output reads it.
    if (!PoserPlancher(e, m_resultat, r)) {
        m_refus = QString::fromStdString(TexteRefusPlan(r));
        MessageErreur(m_refus);
        return Issue::Refusee;
    }
    m_posee = true;
    return Issue::Posee;
}

// ---------------------------------------------------------------------- JSON

namespace {

void segmentJson(QJsonObject &o, const SegmentPlan &s)
{
    o.insert(QStringLiteral("x1"), NombreJson(s.a.x));
    o.insert(QStringLiteral("y1"), NombreJson(s.a.y));
    o.insert(QStringLiteral("x2"), NombreJson(s.b.x));
    o.insert(QStringLiteral("y2"), NombreJson(s.b.y));
}

} // namespace

QJsonObject EtudePlan::jsonVide()
{
    // The same six keys as enJson, so the JSON output has one shape whether or not the floor was
    // laid.
    return {{QStringLiteral("plan"), QJsonValue()},      {QStringLiteral("poutrelles"), QJsonArray()},
            {QStringLiteral("entrevous"), QJsonArray()}, {QStringLiteral("etais"), QJsonArray()},
            {QStringLiteral("chevetres"), QJsonArray()}, {QStringLiteral("quantitatif"), QJsonValue()}};
}

QJsonObject EtudePlan::enJson() const
{
    if (!m_posee)
        return jsonVide();
    const ResultatPlan &r = m_resultat;
    // lignes goes in as it is; the other measures go through NombreJson.
    QJsonObject plan{{QStringLiteral("surface_posee"), NombreJson(r.surfacePosee)},
                     {QStringLiteral("surface_a_chiffrer"), NombreJson(r.surfaceAChiffrer)},
                     {QStringLiteral("entraxe"), NombreJson(r.entraxe)},
                     {QStringLiteral("largeur_nervure"), NombreJson(r.largeurNervure)},
                     {QStringLiteral("lignes"), r.lignes},
                     {QStringLiteral("rive"), NombreJson(r.rive)}};
    QJsonArray poutrelles, entrevous, etais, chevetres;
    for (const PoutrellePlan &p : r.poutrelles) {
        QJsonObject o{{QStringLiteral("repere"), QString::fromStdString(p.repere)}};
        segmentJson(o, p.s);
        o.insert(QStringLiteral("portee"), NombreJson(p.portee));
        o.insert(QStringLiteral("longueur"), NombreJson(p.longueur));
        o.insert(QStringLiteral("nombre"), p.nombre);
        o.insert(QStringLiteral("files_etais"), p.filesEtais);
        poutrelles.append(o);
    }
    for (const EntrevousPlan &e : r.entrevous) {
        QJsonObject o;
        segmentJson(o, e.s);
        o.insert(QStringLiteral("longueur"), NombreJson(e.longueur));
        o.insert(QStringLiteral("entiers"), e.entiers);
        o.insert(QStringLiteral("coupes"), e.coupes);
        entrevous.append(o);
    }
    for (const EtaisPlan &e : r.etais) {
        QJsonObject o;
        segmentJson(o, e.s);
        o.insert(QStringLiteral("longueur"), NombreJson(e.longueur));
        o.insert(QStringLiteral("nombre"), e.nombre);
        etais.append(o);
    }
    for (const ChevetrePlan &c : r.chevetres) {
        QJsonObject o;
        segmentJson(o, c.s);
        o.insert(QStringLiteral("longueur"), NombreJson(c.longueur));
        chevetres.append(o);
    }
    QJsonArray qp, qc;
    // Every quantity line carries the typed joist type, since a study lays a single joist type;
    // the blocks are one designation with whole and cut counts.
    for (const QuantitePoutrelles &q : r.quantitePoutrelles)
        qp.append(QJsonObject{{QStringLiteral("type"), m_saisie.poutrelle},
                              {QStringLiteral("longueur"), NombreJson(q.longueur)},
                              {QStringLiteral("nombre"), q.nombre}});
    for (const QuantiteChevetres &q : r.quantiteChevetres)
        qc.append(
            QJsonObject{{QStringLiteral("longueur"), NombreJson(q.longueur)}, {QStringLiteral("nombre"), q.nombre}});
    const QJsonObject quantitatif{{QStringLiteral("poutrelles"), qp},
                                  {QStringLiteral("entrevous"),
                                   QJsonObject{{QStringLiteral("designation"), m_saisie.entrevous},
                                               {QStringLiteral("entiers"), r.entrevousEntiers},
                                               {QStringLiteral("coupes"), r.entrevousCoupes}}},
                                  {QStringLiteral("etais"), QJsonObject{{QStringLiteral("nombre"), r.nombreEtais}}},
                                  {QStringLiteral("chevetres"), qc}};
    return {{QStringLiteral("plan"), plan},           {QStringLiteral("poutrelles"), poutrelles},
            {QStringLiteral("entrevous"), entrevous}, {QStringLiteral("etais"), etais},
            {QStringLiteral("chevetres"), chevetres}, {QStringLiteral("quantitatif"), quantitatif}};
}

// One line for the layout, one for the surfaces, one per joist length, one for the blocks, one for
// the props and one per trimmer length, then the warning; empty before a successful layout.
QStringList EtudePlan::resume() const
{
    if (!m_posee)
        return {};
    const ResultatPlan &r = m_resultat;
    const QString m2 = QStringLiteral("0.00");
    QStringList l;
    l << QStringLiteral("Plan de pose : %1 nervure(s), entraxe %2 m, rives de %3 m")
             .arg(r.lignes)
             .arg(FormatFloat(m2, r.entraxe), FormatFloat(m2, r.rive));
    l << QStringLiteral("Surface posée : %1 m² ; surface à chiffrer : %2 m²")
             .arg(FormatFloat(m2, r.surfacePosee), FormatFloat(m2, r.surfaceAChiffrer));
    for (const QuantitePoutrelles &q : r.quantitePoutrelles)
        l << QStringLiteral("Poutrelles %1 : %2 de %3 m")
                 .arg(m_saisie.poutrelle)
                 .arg(q.nombre)
                 .arg(FormatFloat(m2, q.longueur));
    l << QStringLiteral("Entrevous %1 : %2 entiers, %3 coupés")
             .arg(m_saisie.entrevous)
             .arg(r.entrevousEntiers)
             .arg(r.entrevousCoupes);
    // The number of prop rows is the count of EtaisPlan segments laid.
    l << QStringLiteral("Etais : %1 en %2 file(s)").arg(r.nombreEtais).arg(r.etais.size());
    for (const QuantiteChevetres &q : r.quantiteChevetres)
        l << QStringLiteral("Chevêtres : %1 de %2 m").arg(q.nombre).arg(FormatFloat(m2, q.longueur));
    l << AvertissementPlan() + QLatin1Char('.');
    return l;
}

} // namespace tavo::chiffrage
