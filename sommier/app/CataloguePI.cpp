/*
 * Reads the candidate beams of the catalogue's Poutre table for the search. PremiereValeurImposee
 * finds, in rowid order, the first HP or BP that reaches a requested value. PreparerRequete then
 * opens a forward-only query over every row, or only the rows equal to that value, and records
 * where the five fields, the rowid alias and Num_Ordre sit in the result. ligneSuivante reads one
 * row per call through a LectureLigne; on a failed read it keeps the message and closes the query.
 * PreparerRequete calls fermer itself, so it can be called again at any time.
 */
#include "CataloguePI.h"

#include "Catalogue.h"

#include <QSqlError>
#include <QSqlRecord>

using tavo::Catalogue;
using tavo::sommier::DimensionImposee;
using tavo::sommier::LignePoutre;

namespace tavo::sommier {

namespace {

const QString NomTable = QStringLiteral("Poutre");
// The order here matches m_champs[0..4] and the order in which ligneSuivante reads the fields.
const char *const NomsChamps[5] = {"NbFils", "HA", "HF", "HP", "BP"};

// The table's own spelling, or a French message when the catalogue lacks it.
bool tablePoutre(QString &table, QString *erreur)
{
    if (!Catalogue::estConnecte()) {
        if (erreur)
            *erreur = Catalogue::derniereErreur();
        return false;
    }
    // An empty name from tableVerifiee is how a missing table shows.
    table = Catalogue::tableVerifiee(NomTable);
    if (table.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("La table %1 des poutres industrielles est absente du catalogue.").arg(NomTable);
        return false;
    }
    return true;
}

bool champ(const QString &table, const QString &nom, QString &verifie, QString *erreur)
{
    verifie = Catalogue::champVerifie(table, nom);
    if (verifie.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("Le champ %1 est absent de la table %2 du catalogue.").arg(nom, table);
        return false;
    }
    return true;
}

QString champImpose(DimensionImposee d)
{
    // Largeur gives BP; every other dimension, Aucune included, gives HP.
    return d == DimensionImposee::Largeur ? QStringLiteral("BP") : QStringLiteral("HP");
}

} // namespace

bool PremiereValeurImposee(DimensionImposee dimension, double valeur, QVariant &trouvee, QString *erreur)
{
    // Reset first so that a query with no row leaves it invalid, which is what PreparerRequete
    // tests.
    trouvee = QVariant();
    QString table, nomChamp;
    if (!tablePoutre(table, erreur) || !champ(table, champImpose(dimension), nomChamp, erreur))
        return false;
    // The first row in table order, not the smallest value that reaches it.
    const QString sql = QStringLiteral("SELECT %2 FROM %1 WHERE %2 >= ? ORDER BY rowid LIMIT 1")
                            .arg(Catalogue::identifiant(table), Catalogue::identifiant(nomChamp));
    QSqlQuery q;
    if (!Catalogue::preparer(q, sql, erreur))
        return false;
    q.addBindValue(valeur);
    if (!Catalogue::executer(q, erreur))
        return false;
    // No row is not an error: the result stays true with `trouvee` invalid.
    if (q.next())
        trouvee = q.value(0);
    return true;
}

bool RequetePoutres::PreparerRequete(DimensionImposee dimension, double valeur, QString *erreur)
{
    // m_ouverte stays false until the very end, so any failure below leaves ligneSuivante
    // returning false at once.
    fermer();
    m_erreur.clear();
    m_aucune = false;
    QString table;
    if (!tablePoutre(table, erreur))
        return false;

    QVariant impose;
    QString nomChamp;
    if (dimension != DimensionImposee::Aucune) {
        if (!champ(table, champImpose(dimension), nomChamp, erreur))
            return false;
        // The value found is bound below, not `valeur`. Example: rows with HP 30, 25, 40 in table
        // order and valeur 24 give 30, so only the rows with HP = 30 are candidates, although 25
        // is closer.
        if (!PremiereValeurImposee(dimension, valeur, impose, erreur))
            return false;
        if (!impose.isValid()) {
            // Nothing in the range reaches the value: no candidate at all.
            m_aucune = true;
            // True with the query closed; the caller must check aucune().
            return true;
        }
    }

    // The rowid alias lets ligneSuivante find a failing row's place in the whole table.
    QString sql = QStringLiteral("SELECT *, rowid AS \"TavoRang\" FROM %1").arg(Catalogue::identifiant(table));
    if (dimension != DimensionImposee::Aucune)
        sql += QStringLiteral(" WHERE %1 = ?").arg(Catalogue::identifiant(nomChamp));
    sql += QStringLiteral(" ORDER BY rowid");
    if (!Catalogue::preparer(m_q, sql, erreur))
        return false;
    m_q.setForwardOnly(true);
    if (dimension != DimensionImposee::Aucune)
        m_q.addBindValue(impose);
    if (!Catalogue::executer(m_q, erreur))
        return false;

    const QSqlRecord r = m_q.record();
    // Both may be -1; only a missing TavoRang or Num_Ordre is tolerated here.
    m_champs[5] = r.indexOf(QStringLiteral("TavoRang"));
    m_champs[6] = r.indexOf(QStringLiteral("Num_Ordre")); // names the row in a message, when the table has it
    for (int i = 0; i < 5; ++i) {
        m_champs[i] = r.indexOf(QLatin1String(NomsChamps[i]));
        if (m_champs[i] < 0) {
            if (erreur)
                *erreur = QStringLiteral("Le champ %1 est absent de la table %2 du catalogue.")
                              .arg(QLatin1String(NomsChamps[i]), table);
            fermer();
            return false;
        }
    }
    m_lecture = tavo::LectureLigne(table);
    m_table = table;
    // When filtered, the count of rows read differs from the row's place in the table.
    m_filtree = dimension != DimensionImposee::Aucune;
    m_ouverte = true;
    return true;
}

bool RequetePoutres::ligneSuivante(LignePoutre &ligne)
{
    // lastError tells a database failure from the normal end; at the end m_erreur stays empty.
    if (!m_ouverte || !m_q.next()) {
        if (m_ouverte && m_q.lastError().isValid())
            m_erreur = tavo::TexteErreurBase(m_q.lastError());
        return false;
    }
    // A row is named by its order number or, without one, by its place in the
    // table. A value the calculation needs, read as 0, would let a smaller
    // beam through: the search stops there.
    auto lire = [&](tavo::LectureLigne &lecture) {
        return lecture.entier(m_q.value(m_champs[0]), QLatin1String(NomsChamps[0]), ligne.NbFils)
            && lecture.nombre(m_q.value(m_champs[1]), QLatin1String(NomsChamps[1]), ligne.HA)
            && lecture.nombre(m_q.value(m_champs[2]), QLatin1String(NomsChamps[2]), ligne.HF)
            && lecture.nombre(m_q.value(m_champs[3]), QLatin1String(NomsChamps[3]), ligne.HP)
            && lecture.nombre(m_q.value(m_champs[4]), QLatin1String(NomsChamps[4]), ligne.BP);
    };
    const QVariant numOrdre = m_champs[6] >= 0 ? m_q.value(m_champs[6]) : QVariant();
    // Null both when the table lacks Num_Ordre and when the row's value is null.
    m_lecture.nouvelleLigne(numOrdre);
    // The && chain stops at the first field that cannot be read.
    if (!lire(m_lecture)) {
        m_erreur = m_lecture.erreur();
        // m_lecture counted only the filtered rows, so it would name the wrong place. count(*) of
        // rows with rowid up to this one gives the true place even with gaps: rowids 1, 2, 5, 7
        // and a failure at 7 give 4.
        if (m_filtree && numOrdre.isNull()) {
            // Only some rows were read: the row's place in the whole table.
            QSqlQuery q;
            // Errors are dropped here; if the count fails, m_lecture's message stands.
            if (Catalogue::preparer(
                    q, QStringLiteral("SELECT count(*) FROM %1 WHERE rowid <= ?").arg(Catalogue::identifiant(m_table)),
                    nullptr)) {
                q.addBindValue(m_q.value(m_champs[5]));
                if (Catalogue::executer(q, nullptr) && q.next()) {
                    tavo::LectureLigne place(m_table);
                    place.nouvelleLigne(numOrdre, q.value(0).toInt());
                    // Read again only to get the message with the right place; its result is not
                    // needed.
                    lire(place);
                    m_erreur = place.erreur();
                }
            }
        }
        // Closed after a failure, so later calls return false without reading.
        fermer();
        return false;
    }
    return true;
}

void RequetePoutres::fermer()
{
    if (m_q.isActive())
        m_q.finish();
    m_q = QSqlQuery();
    m_ouverte = false;
}

} // namespace tavo::sommier
