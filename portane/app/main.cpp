// Portane: pre-sizing of a floor of wide slabs on two supports.

#include "F_PN.h"
#include "OutilPN.h"
#include "ProgrammeDalle.h"
#include "R_PN.h"

#include "Demarrage.h"

int main(int argc, char **argv)
{
    tavo::DescriptionProgramme programme;
    programme.nom = QStringLiteral("Portanes");
    // The command line calculates with the printed sheet, Portane's start-up and Portane's
    // parameters instead of opening a window.
    programme.ligneCommande = [](const QStringList &arguments) {
        return tavo::dalle::ExecuterLigneCommandeDalle<TFEditionPN>(arguments, QStringLiteral("Portane"), false,
                                                                    &tavo::portane::DemarrerPortane,
                                                                    &tavo::portane::ParametresPortanes);
    };
    // Without a calculation, the program opens the TFPN window together with its TFEditionPN
    // sheet.
    programme.fenetre = &tavo::dalle::OuvrirFenetreDalle<TFPN, TFEditionPN>;
    return tavo::DemarrerProgramme(argc, argv, programme);
}
