// PoutreS: the two stock beams under a structure drawn by the user.

#include "F_PS.h"
#include "LigneCommandePS.h"

#include "Demarrage.h"

int main(int argc, char **argv)
{
    tavo::DescriptionProgramme programme;
    programme.nom = QStringLiteral("PoutreS");
    programme.sortieSansAffichage = 2;
    programme.ligneCommandeDemandee = &LigneCommandeDemandee;
    programme.ligneCommande = &ExecuterLigneCommande;
    programme.fenetre = &tavo::OuvrirFenetre<TFPS>;
    return tavo::DemarrerProgramme(argc, argv, programme);
}
