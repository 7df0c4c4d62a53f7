// jfl: predimensioning of beam-and-block floors, on stock and off stock.

#include "F_JFL.h"
#include "LigneCommandeJFL.h"
#include "TextesJFL.h"

#include "Demarrage.h"

using namespace tavo::jfl;

int main(int argc, char **argv)
{
    tavo::DescriptionProgramme programme;
    programme.nom = TextesJFL::TitreProgramme;
    programme.ligneCommandeDemandee = &LigneCommandeDemandee;
    programme.ligneCommande = &ExecuterLigneCommande;
    programme.fenetre = &tavo::OuvrirFenetre<TFPlancherPoutrelle>;
    return tavo::DemarrerProgramme(argc, argv, programme);
}
