// Sommier: pre-sizing of an industrial beam chosen from the catalogue.

#include "F_PI.h"
#include "LigneCommandePI.h"

#include "Demarrage.h"

int main(int argc, char **argv)
{
    tavo::DescriptionProgramme programme;
    programme.nom = QStringLiteral("Poutres Industrielles");
    programme.ligneCommandeDemandee = &LigneCommandeDemandee;
    programme.ligneCommande = &ExecuterLigneCommande;
    programme.fenetre = &tavo::OuvrirFenetre<TFPI>;
    return tavo::DemarrerProgramme(argc, argv, programme);
}
