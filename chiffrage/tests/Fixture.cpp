/*
 * Prepares the test's price catalogue and builds quote documents as JSON for the tests. Executer
 * and Lire prepare a statement through the catalogue, bind the given values in order and run it.
 * Lire keeps only the first column of the first row. PreparerCatalogue connects the catalogue, so
 * it must run before the other two. DocumentLong starts from DocumentType's header and transport
 * and swaps in its own arrays, and EnJson turns either document into compact bytes.
 */
#include "Fixture.h"

#include "Catalogue.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

namespace essai {

// Values are bound with addBindValue, so they fill the "?" placeholders in the order given. A
// failure to prepare or execute returns false, and the error text is dropped.
bool Executer(const QString &sql, const QVariantList &valeurs)
{
    QSqlQuery q;
    QString err;
    if (!tavo::Catalogue::preparer(q, sql, &err))
        return false;
    for (const QVariant &v : valeurs)
        q.addBindValue(v);
    return tavo::Catalogue::executer(q, &err);
}

// Returns a null QVariant when preparing or executing fails, or when the query yields no row, so a
// caller cannot tell a failure from an empty result. For a COUNT(*) that null gives 0 through
// toInt().
QVariant Lire(const QString &sql, const QVariantList &valeurs)
{
    QSqlQuery q;
    QString err;
    if (!tavo::Catalogue::preparer(q, sql, &err))
        return QVariant();
    for (const QVariant &v : valeurs)
        q.addBindValue(v);
    if (!tavo::Catalogue::executer(q, &err) || !q.next())
        return QVariant();
    return q.value(0);
}

bool PreparerCatalogue(QString *erreur)
{
    // The configuration is emptied before connecting. If the connection fails, the catalogue's
    // last error becomes the message and no table is touched.
    tavo::test::ViderConfiguration();
    if (!tavo::Catalogue::ConnecterCatalogue()) {
        *erreur = tavo::Catalogue::derniereErreur();
        return false;
    }
    // All eight tables are emptied before any insert, so no earlier row can sit beside the fixed
    // ones. The block designations with a doubled single quote and with a double quote give names
    // containing quote characters. "SansCoupe" has a cut of 0.
    const QStringList sql{
        QStringLiteral("DELETE FROM PPOUTREL"),
        QStringLiteral("DELETE FROM PENTBET"),
        QStringLiteral("DELETE FROM PENTPOL"),
        QStringLiteral("DELETE FROM PENTAUT"),
        QStringLiteral("DELETE FROM PPOUTRE"),
        QStringLiteral("DELETE FROM PPRELINT"),
        QStringLiteral("DELETE FROM PTRANSP"),
        QStringLiteral("DELETE FROM PTAXES"),
        QStringLiteral("INSERT INTO PPOUTREL (Type, Prix, Remise, Poids) VALUES ('P100', 5, 10, 10)"),
        QStringLiteral("INSERT INTO PPOUTREL (Type, Prix, Remise, Poids) VALUES ('P137', 5, 10, 10)"),
        QStringLiteral(
            "INSERT INTO PENTBET (Designation, Largeur, Coupe, Prix, DaN, Remise) VALUES ('B50', 50, 20, 1.2, 20, 0)"),
        QStringLiteral(
            "INSERT INTO PENTBET (Designation, Largeur, Coupe, Prix, DaN, Remise) VALUES ('B16\"X', 50, 20, 1.2, 20, 0)"),
        QStringLiteral(
            "INSERT INTO PENTBET (Designation, Largeur, Coupe, Prix, DaN, Remise) VALUES ('SansCoupe', 50, 0, 1.2, 20, 0)"),
        QStringLiteral(
            "INSERT INTO PENTPOL (Designation, Largeur, Coupe, Prix, DaN, Remise) VALUES ('PS50', 50, 20, 1.2, 20, 0)"),
        QStringLiteral(
            "INSERT INTO PENTPOL (Designation, Largeur, Coupe, Prix, DaN, Remise) VALUES ('O''Brien', 50, 20, 1.2, 20, 0)"),
        QStringLiteral(
            "INSERT INTO PENTAUT (Designation, Largeur, Coupe, Prix, DaN, Remise) VALUES ('A50', 50, 20, 1.2, 20, 0)"),
        QStringLiteral("INSERT INTO PPOUTRE (Type, Prix, Remise, Poids) VALUES ('PR30', 30, 5, 50)"),
        QStringLiteral("INSERT INTO PPRELINT (Type, Prix, Remise, Poids) VALUES ('PL25', 25, 0, 10)"),
        QStringLiteral(
            "INSERT INTO PTRANSP (Designation, Tonnage, Prix_Zone1, Prix_Zone2, Prix_Zone3, Prix_Zone4, Prix_Zone5) "
            "VALUES ('F150', 8, 90, 120, 150, 180, 210)"),
        QStringLiteral("INSERT INTO PTAXES (Taxes, Taux) VALUES ('TVA', 19.6)"),
        QStringLiteral("INSERT INTO PTAXES (Taxes, Taux) VALUES ('TPF', 0.5)"),
    };
    // The statements run in list order, and the first one that fails stops the rest, naming its
    // SQL in the message.
    for (const QString &s : sql)
        if (!Executer(s)) {
            *erreur = QStringLiteral("échec : ") + s;
            return false;
        }
    return true;
}

QJsonObject DocumentType()
{
    return QJsonObject{{QStringLiteral("chantier"), QStringLiteral("Maison Durand")},
                       {QStringLiteral("lieu"), QStringLiteral("Saint-Aubin")},
                       {QStringLiteral("entreprise"), QStringLiteral("Bâti Ouest")},
                       {QStringLiteral("travees"),
                        QJsonArray{QJsonObject{{QStringLiteral("nom"), QStringLiteral("Séjour")},
                                               {QStringLiteral("surface"), 20},
                                               {QStringLiteral("poutrelle"), QStringLiteral("P100")},
                                               {QStringLiteral("jumelee"), false},
                                               {QStringLiteral("famille"), QStringLiteral("beton")},
                                               {QStringLiteral("entrevous"), QStringLiteral("B50")}}}},
                       {QStringLiteral("transport"),
                        QJsonObject{{QStringLiteral("mode"), QStringLiteral("forfait")},
                                    {QStringLiteral("forfait"), QStringLiteral("F150")},
                                    {QStringLiteral("zone"), QStringLiteral("Zone 3")}}}};
}

QJsonObject DocumentLong(int lignes)
{
    QJsonArray travees, poutres, prelinteaux;
    for (int i = 0; i < lignes; ++i) {
        // Line i goes by i % 3 to a span (0), a beam line (1) or a lintel line (2). For lignes =
        // 7, the spans are i = 0, 3, 6, the beams 1, 4 and the lintels 2, 5. Odd spans take P137,
        // paired, and spans where i % 5 is 0 take polystyrene PS50. For example, i = 3 gives
        // surface 13, P137 paired, concrete B50. The beam at i = 4 gets length 6.5 and count 1.
        if (i % 3 == 0)
            travees.append(QJsonObject{
                {QStringLiteral("nom"), QStringLiteral("T%1").arg(i)},
                {QStringLiteral("surface"), 10 + i % 17},
                {QStringLiteral("poutrelle"), i % 2 ? QStringLiteral("P137") : QStringLiteral("P100")},
                {QStringLiteral("jumelee"), i % 2 == 1},
                {QStringLiteral("famille"), i % 5 ? QStringLiteral("beton") : QStringLiteral("polystyrene")},
                {QStringLiteral("entrevous"), i % 5 ? QStringLiteral("B50") : QStringLiteral("PS50")},
                {QStringLiteral("remise_poutrelle"), 12}});
        else if (i % 3 == 1)
            poutres.append(QJsonObject{{QStringLiteral("longueur"), 2.5 + i % 7},
                                       {QStringLiteral("nombre"), 1 + i % 4},
                                       {QStringLiteral("type"), QStringLiteral("PR30")}});
        else
            prelinteaux.append(QJsonObject{{QStringLiteral("longueur"), 1.2},
                                           {QStringLiteral("nombre"), 2},
                                           {QStringLiteral("type"), QStringLiteral("PL25")},
                                           {QStringLiteral("remise"), 3}});
    }
    QJsonObject d = DocumentType();
    // Inserting replaces DocumentType's "travees" array, so its one worked span is dropped while
    // the header and transport stay.
    d.insert(QStringLiteral("travees"), travees);
    d.insert(QStringLiteral("poutres"), poutres);
    d.insert(QStringLiteral("prelinteaux"), prelinteaux);
    return d;
}

QByteArray EnJson(const QJsonObject &o)
{
    // Compact output carries no indentation or line breaks.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace essai
