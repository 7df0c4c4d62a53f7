/*
 * Fills the parameter set that turns the common slab study into the hollow-core slab tool: span
 * limit and its messages, the topping thicknesses, the note, the text pieces and the two drawings.
 * It also starts the program by handing a tool description to the main window start-up.
 */
#include "OutilDalle.h"

#include "Interface.h"
#include "UConst.h"

namespace tavo::dalle {

ParametresDalle ParametresDallesAlveolees()
{
    ParametresDalle p;
    p.famille = tavo::dalle::Famille::DallesAlveolees;
    // 17.00 typed is accepted; anything that shows as 17.01 or more is refused.
    p.porteeMaxi = 17.001;
    p.messagePorteeMaxi = QStringLiteral("Pour des portées supérieures à 17.00 m consultez notre burau d'études");
    p.messagePorteeNulle = QStringLiteral("Entrez la portée du plancher (de 1 à 17.00 m)");
    p.messagePsi1 = QStringLiteral("Entrez le coefficient Psi 1 (voir la norme NF P 006-01)");
    p.messagePsi2 = QStringLiteral("Entrez le coefficient Psi 2 (voir la norme NF P 006-01)");
    // Each thickness is two characters wide, with single digits padded by a space; the command
    // line matches them by numeric value, so "5" finds " 5".
    p.epaisseurs = {QStringLiteral(" 5"), QStringLiteral(" 6"), QStringLiteral(" 7"),
                    QStringLiteral(" 8"), QStringLiteral(" 9"), QStringLiteral("10")};
    p.note = {QStringLiteral("Ce logiciel ne peut être utilisé que pour des charges "),
              QStringLiteral("uniformément réparties."),
              QStringLiteral("La flèche est calculée suivant l'article 109-2 du CPT "),
              QStringLiteral("Plancher Titre III")};
    p.prefixeType = QStringLiteral("   ");
    p.prefixeEpaisseur = QStringLiteral(" ");
    p.suffixeEpaisseur = QStringLiteral(" cm ");
    p.imageSansTable = QStringLiteral("Images/DalleST.png");
    p.imageAvecTable = QStringLiteral("Images/DalleAT.png");
    return p;
}

// Only fills the tool's description from constants and hands it on; the main window start-up does
// the rest.
void DemarrerDalle()
{
    DescriptionOutil outil;
    outil.valeurChemin = ValCheminDalle;
    outil.valeurNiveau = ValNiveauDalle;
    outil.niveau = NiveauMiseAJour;
    DemarrerFenetrePrincipale(outil);
}

} // namespace tavo::dalle
