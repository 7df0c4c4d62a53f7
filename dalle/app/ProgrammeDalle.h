#pragma once
// What the programs of slabs on two supports (Dalle, Portane) do from main():
// the command line with its usage, and the window with its printed sheet. Each
// program gives its name, its start-up, its parameters and its own window and
// sheet.

#include "EcranDalle.h"
#include "EditionDalle.h"
#include "EtudeDalle.h"
#include "LigneCommande.h"
#include "LigneCommandeDalle.h"
#include "Messages.h"

#include <QApplication>

namespace tavo::dalle {

// The usage, or the calculation without any window: the program's start-up,
// then the study. What the start-up says (a damaged settings file) belongs to
// the calculation's messages.
template <class Edition>
int ExecuterLigneCommandeDalle(const QStringList &arguments, const QString &programme, bool avecEpaisseur,
                               void (*demarrer)(), ParametresDalle (*parametres)())
{
    const LigneCommande cl(arguments);
    if (cl.aide()) {
        EcrireSortie(UsageLigneCommande(programme, avecEpaisseur));
        return SortieOk;
    }
    EnregistreurMessages demarrage;
    demarrer();
    EtudeDalle etude(parametres());
    Edition edition(etude);
    return CalculEnLigneDeCommande(cl, etude, edition, demarrage.textes());
}

// The window, whose print command opens the sheet of its study.
template <class Fenetre, class Edition>
int OuvrirFenetreDalle()
{
    Fenetre fenetre;
    Edition edition(fenetre.etude());
    fenetre.definirOuvertureEtat([&] { edition.Apercu(&fenetre); });
    fenetre.show();
    return QApplication::exec();
}

} // namespace tavo::dalle
