#pragma once
// The slab calculation from the command line, through the screen's own path:
// the values are put in the window's controls (offscreen), each edit is left as
// a user would leave it, then "Calculer" runs; the result is read back from the
// window.
//
//   Dalle   --calcul --portee 7.20 --g 150 --q 250 --psi1 0.75 --psi2 0.65
//           --table sans|avec [--epaisseur 5] --ouvrage fragile|non-fragile [--json] [--pdf FICHIER]
//   Portane the same without --epaisseur

#include <QString>
#include <QStringList>

namespace tavo {
class LigneCommande;
}

namespace tavo::dalle {

class TEcranDalle;
class TEditionDalle;

QString UsageLigneCommande(const QString &programme, bool avecEpaisseur);

// Runs the calculation and writes its output; returns the exit status.
// `messagesAvant`: the messages shown while the windows were created (a
// damaged settings file), first in the JSON "messages".
int CalculEnLigneDeCommande(const LigneCommande &cl, TEcranDalle &ecran, TEditionDalle &edition,
                            const QStringList &messagesAvant = {});

} // namespace tavo::dalle
