#pragma once
// The beam table of the Sommier tests: rows written through the catalogue
// layer, on either database.

#include "TestSupport.h"
#include "UCalculPI.h"

#include <QList>

namespace fixtures {

// The rows of `Poutre`, written in the order given, numbered 1, 2, … or with
// the numbers given.
inline bool remplacerPoutres(const QList<tavo::sommier::LignePoutre> &lignes, const QList<int> &numeros = {})
{
    if (!tavo::test::ExecuterCatalogue(QStringLiteral("DELETE FROM Poutre")))
        return false;
    for (int i = 0; i < lignes.size(); ++i) {
        const tavo::sommier::LignePoutre &l = lignes.at(i);
        const int ordre = numeros.isEmpty() ? i + 1 : numeros.at(i);
        if (!tavo::test::ExecuterCatalogue(
                QStringLiteral("INSERT INTO Poutre (Num_Ordre, NbFils, HA, HF, HP, BP) VALUES (?, ?, ?, ?, ?, ?)"),
                {ordre, l.NbFils, l.HA, l.HF, l.HP, l.BP}))
            return false;
    }
    return true;
}

} // namespace fixtures
