// Where the DXF library is not built (the Windows programs for now), the plan
// is still laid, previewed and printed; only its drawing for CAD is refused,
// saying where it can be made.

#include "DxfPlan.h"

namespace tavo::chiffrage {

bool EcrireDxfPlan(const EtudePlan &, const QString &fichier, QString *erreur)
{
    if (erreur)
        *erreur = QStringLiteral("Le dessin DXF « %1 » ne peut pas être écrit : cette version des outils n'a pas "
                                 "l'export DXF. Écrivez le plan en PDF, ou le DXF depuis un poste Linux.")
                      .arg(fichier);
    return false;
}

} // namespace tavo::chiffrage
