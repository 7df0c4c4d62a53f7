// Outils: the palette of the suite, with its import window and the
// installation step.

#include "LigneCommandeOutils.h"
#include "FPalette.h"

#include "Demarrage.h"

int main(int argc, char **argv)
{
    tavo::DescriptionProgramme programme;
    programme.nom = QStringLiteral("Les outils T.A.V.O.");
    // The palette takes no argument: any argument asks for the command line,
    // which needs no display.
    programme.argumentsSansAffichage = true;
    programme.ligneCommandeDemandee = &LigneCommandeOutilsDemandee;
    programme.ligneCommande = &ExecuterLigneCommandeOutils;
    programme.fenetre = &tavo::OuvrirFenetre<TFMain>;
    return tavo::DemarrerProgramme(argc, argv, programme);
}
