#pragma once
// Numbers of the catalogue rows that the calculations read.
//
// A build-up, slab or beam row whose value a calculation needs must hold a
// number there: an empty field read as 0 would make the search propose a
// lighter floor or a smaller beam without a word. The readers of the tools
// take every such number through LectureLigne, which stops at the first
// unusable value with a message naming the table, the row and the field. The
// import refuses, for the same fields, an empty value (ChampsNumeriquesLus), so
// that such a row does not reach the catalogue through the suite.

#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tavo {

class LectureLigne {
public:
    explicit LectureLigne(const QString &table) : m_table(table) {}

    // Starts the next row of the table; `numOrdre` is its Num_Ordre (an invalid
    // or empty value names the row by its position, from 1: the rows read so
    // far, or `position` when the reader knows it better).
    void nouvelleLigne(const QVariant &numOrdre = QVariant(), int position = 0);
    // The number of a field of the current row. False, with the message kept in
    // erreur(), when the value is empty, not a number or not finite.
    // (The field's name costs nothing until a message needs it: searches read
    // every field of thousands of rows.)
    bool nombre(const QVariant &valeur, QAnyStringView champ, double &v);
    // The same for a whole number (2.0 is accepted, 2.5 is not).
    bool entier(const QVariant &valeur, QAnyStringView champ, int &v);

    const QString &erreur() const { return m_erreur; }
    // "la ligne de Num_Ordre 12" or "la ligne n° 3".
    QString designation() const;

private:
    bool refuser(QAnyStringView champ, const QString &raison);

    QString m_table;
    QVariant m_numOrdre;
    int m_position = 0;
    QString m_erreur;
};

// The fields of a catalogue table that the calculations read as numbers (the
// build-up tables HOURDIAT, HOURDIST, TCI, POLYSTYR, ACOUSTIQ, CaractDA and
// Poutre), in the catalogue's usual spelling; empty for any other table. The
// table name is compared without regard to case.
QStringList ChampsNumeriquesLus(const QString &table);

} // namespace tavo
