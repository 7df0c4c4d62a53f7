#pragma once
// The slab calculation from the command line, with no window: the values are
// put in the slab study, each one is checked as leaving its edit checks it,
// then the study's "Calculer" runs; the result and the printed sheet are read
// from the study, as the window shows them.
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

class EtudeDalle;
class TEditionDalle;

QString UsageLigneCommande(const QString &programme, bool avecEpaisseur);

// Runs the calculation and writes its output; returns the exit status.
// `messagesAvant`: the messages shown by the program's start-up (a damaged
// settings file), first in the JSON "messages". `edition` prints `etude`.
int CalculEnLigneDeCommande(const LigneCommande &cl, EtudeDalle &etude, TEditionDalle &edition,
                            const QStringList &messagesAvant = {});

} // namespace tavo::dalle
