// Dalle: pre-sizing of a floor of hollow-core slabs on two supports.

#include "F_Dalle.h"
#include "OutilDalle.h"
#include "ProgrammeDalle.h"
#include "R_Dalle.h"

#include "Demarrage.h"

int main(int argc, char **argv)
{
    tavo::DescriptionProgramme programme;
    programme.nom = QStringLiteral("Dalles Alvéolées");
    programme.ligneCommande = [](const QStringList &arguments) {
        // The usage is named "Dalle", and true makes --epaisseur a known option; the start-up and
        // parameters are this tool's own.
        return tavo::dalle::ExecuterLigneCommandeDalle<TFEditionDalle>(arguments, QStringLiteral("Dalle"), true,
                                                                       &tavo::dalle::DemarrerDalle,
                                                                       &tavo::dalle::ParametresDallesAlveolees);
    };
    // The window pairs this tool's screen with its printed sheet.
    programme.fenetre = &tavo::dalle::OuvrirFenetreDalle<TFDalle, TFEditionDalle>;
    return tavo::DemarrerProgramme(argc, argv, programme);
}
