#pragma once
// The beams of the catalogue table Poutre, as the search reads them.
//
// With an imposed downstand or width, the value searched for is the one of
// the first row, in table order, that reaches the value chosen in the list;
// then only the rows of exactly that value are candidates. Rows come in table
// order; values are always bound, never pasted into the statement.

#include "UCalculPI.h"

#include "LignesCatalogue.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace tavo::sommier {

// First row, in table order, whose HP (or BP) reaches `valeur`: its HP (or BP)
// in `trouvee`; `trouvee` stays invalid when no row reaches it. False with the
// database error in `erreur`.
bool PremiereValeurImposee(tavo::sommier::DimensionImposee dimension, double valeur, QVariant &trouvee,
                           QString *erreur);

class RequetePoutres {
public:
    // Builds and opens the candidate query. False with the database error in
    // `erreur`. `aucune()` then tells whether the imposed value exceeds every
    // row, so that no row can be a candidate.
    bool PreparerRequete(tavo::sommier::DimensionImposee dimension, double valeur, QString *erreur);
    bool aucune() const { return m_aucune; }

    // Next row in table order (ChargerLigne reads its fields by name). False at
    // the end, or when a field is missing (erreur() then says which).
    bool ligneSuivante(tavo::sommier::LignePoutre &ligne);
    const QString &erreur() const { return m_erreur; }

    void fermer();

private:
    QSqlQuery m_q;
    bool m_aucune = false;
    bool m_ouverte = false;
    QString m_erreur;
    int m_champs[7] = {-1, -1, -1, -1, -1, -1, -1}; // NbFils, HA, HF, HP, BP, rowid, Num_Ordre
    QString m_table;
    bool m_filtree = false;
    tavo::LectureLigne m_lecture{QString()};
};

} // namespace tavo::sommier
