#pragma once
// Reading of the slab catalogue CaractDA for the two slab tools.

#include "UCalculDA.h"

#include <QString>
#include <vector>

namespace tavo::dalle {

// Reads every row of CaractDA in catalogue order (Num_Ordre). Every field of
// the table must exist: a missing field, like any database error, makes the
// reading fail with the French message in *erreur.
bool LireCaractDA(std::vector<tavo::dalle::CaractDA> &lignes, QString *erreur);

} // namespace tavo::dalle
