// Chiffrage: price studies of beam-and-block floors.

#include "F_Devis.h"
#include "LigneCommandePlan.h"
#include "LigneCommandeDevis.h"
#include "R_Devis.h"

#include "Demarrage.h"

int main(int argc, char **argv)
{
    tavo::DescriptionProgramme programme;
    programme.nom = QStringLiteral("Devis Planchers poutrelles Hourdis");
    // A stored quote, its copy or re-pricing, or a floor's plan written from the command line needs no display.
    programme.optionsSansAffichage
        = {QStringLiteral("--devis"), QStringLiteral("--dupliquer"), QStringLiteral("--actualiser"),
           QStringLiteral("--plan"), QStringLiteral("--plan-devis")};
    programme.ligneCommandeDemandee = &LigneCommandeDemandee;
    programme.ligneCommande = [](const QStringList &arguments) {
        if (tavo::chiffrage::PlanDemande(arguments))
            return tavo::chiffrage::ExecuterLigneCommandePlan(arguments);
        InstallerEcrivainPdfDevis(&tavo::chiffrage::EcrirePdfDevis);
        return ExecuterLigneCommande(arguments);
    };
    programme.fenetre = &tavo::OuvrirFenetre<TFDevis>;
    return tavo::DemarrerProgramme(argc, argv, programme);
}
