#pragma once
// The price base of the worked examples, put in the test's own catalogue:
// joist "P100" (10 cm wide) and "P137" (13.5 cm) at 5.00 €/m with 10 %
// discount, 10 daN/m; blocks 50 cm wide and 20 cm long at 1.20 € without
// discount, 20 daN, in each family; stock beam "PR30" at 30.00 €/m with 5 %
// discount and 50 daN/m; lintel "PL25" at 25.00 €/m; forfait "F150" priced
// 150.00 in zone 3; TVA 19.6 % and TPF 0.5 %.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace essai {

// Empties the test's configuration, opens its catalogue and puts the price
// base above in place of the demonstration rows. False with a message.
bool PreparerCatalogue(QString *erreur);

// Executes one statement with bound values on the open catalogue.
bool Executer(const QString &sql, const QVariantList &valeurs = {});
QVariant Lire(const QString &sql, const QVariantList &valeurs = {});

// The worked example as a quote document: one span of 20 m² of P100 single
// joists and concrete blocks B50, forfait F150 in zone 3.
QJsonObject DocumentType();
// A document of n spans, n beam lines and n lintel lines in turn (n lines each third).
QJsonObject DocumentLong(int lignes);
QByteArray EnJson(const QJsonObject &o);

} // namespace essai
