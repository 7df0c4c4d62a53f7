// Predalle: pre-sizing of floors on prédalles.

#include "F_PRED.h"
#include "LigneCommandePred.h"
#include "TextesPred.h"

#include "Demarrage.h"

int main(int argc, char **argv)
{
    tavo::DescriptionProgramme programme;
    programme.nom = tavo::predalle::TextesPred::TitreProgramme;
    programme.ligneCommandeDemandee = &LigneCommandeDemandee;
    programme.ligneCommande = &ExecuterLigneCommande;
    programme.fenetre = [] {
        TFPredalle fiche;
        // A newer installation's settings: the program stops at its start.
        if (fiche.doitQuitter())
            return 0;
        fiche.show();
        return QApplication::exec();
    };
    return tavo::DemarrerProgramme(argc, argv, programme);
}
