#pragma once
// Paradox table files written by the tests with pxlib's writer, standing for
// the tables of an old installation.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace tavo::outils::test {

struct ChampEcrit {
    QByteArray nom;   // in Windows-1252
    char type = 0;    // pxf… of pxlib
    int longueur = 0; // bytes in the record
    int decimales = 0;
};

// Writes NAME.DB (and NAME.MB when a memo field has a value). Values by field,
// an invalid QVariant for an empty value: QString for alpha and memo fields
// (written in Windows-1252), int for short, long and auto-increment, double for
// number and money, QString "-123.45" for BCD, bool for logical, QDate, QTime,
// QDateTime, QByteArray for bytes. `motDePasse` protects the table. Fatal on
// any failure of the writer.
void EcrireTableParadox(const QString &chemin, const QList<ChampEcrit> &champs, const QList<QVariantList> &lignes,
                        const QString &motDePasse = QString());

// Text in Windows-1252, as an old installation wrote it.
QByteArray EnWindows1252(const QString &texte);

// The Paradox field for a catalogue field declared as "SMALLINT", "DOUBLE", "VARCHAR(15)"…
ChampEcrit ChampPourType(const QString &nom, const QString &typeDeclare);

} // namespace tavo::outils::test
