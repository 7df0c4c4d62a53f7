/*
 * Describes the tool by path value, level value and update level, then opens the main window.
 */
#include "DemarrageJFL.h"

#include "Interface.h"
#include "UConst.h"

void DemarrerJFL()
{
    tavo::DescriptionOutil outil;
    outil.valeurChemin = tavo::ValCheminPoutrelle;
    outil.valeurNiveau = tavo::ValNiveauJFL;
    outil.niveau = tavo::NiveauMiseAJour;
    tavo::DemarrerFenetrePrincipale(outil);
}
