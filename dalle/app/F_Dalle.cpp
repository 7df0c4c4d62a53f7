#include "F_Dalle.h"

#include "Interface.h"
#include "UConst.h"

tavo::dalle::ConfigEcranDalle TFDalle::Configuration()
{
    tavo::dalle::ConfigEcranDalle c;
    c.famille = UCalculDA::Famille::DallesAlveolees;
    c.titreFenetre = QStringLiteral("Prédimentionnement d'un Plancher en Dalles Alvéolées");
    c.ajouterVersion = true;
    // 17.00 typed is accepted; anything that shows as 17.01 or more is refused.
    c.porteeMaxi = 17.001;
    c.messagePorteeMaxi = QStringLiteral("Pour des portées supérieures à 17.00 m consultez notre burau d'études");
    c.messagePorteeNulle = QStringLiteral("Entrez la portée du plancher (de 1 à 17.00 m)");
    c.messagePsi1 = QStringLiteral("Entrez le coefficient Psi 1 (voir la norme NF P 006-01)");
    c.messagePsi2 = QStringLiteral("Entrez le coefficient Psi 2 (voir la norme NF P 006-01)");
    c.sujetAide = 9;
    c.sujetHypotheses = 3;
    c.listeEpaisseurs = true;
    c.note = {QStringLiteral("Ce logiciel ne peut être utilisé que pour des charges "),
              QStringLiteral("uniformément réparties."),
              QStringLiteral("La flèche est calculée suivant l'article 109-2 du CPT "),
              QStringLiteral("Plancher Titre III")};
    c.prefixeType = QStringLiteral("   ");
    c.prefixeEpaisseur = QStringLiteral(" ");
    c.suffixeEpaisseur = QStringLiteral(" cm ");
    c.imageSansTable = QStringLiteral("Images/DalleST.png");
    c.imageAvecTable = QStringLiteral("Images/DalleAT.png");
    return c;
}

TFDalle::TFDalle(QWidget *parent)
    : TEcranDalle(Configuration(), parent)
{
    setObjectName(QStringLiteral("FDalle"));
    tavo::DescriptionOutil outil;
    outil.valeurChemin = tavo::ValCheminDalle;
    outil.valeurNiveau = tavo::ValNiveauDalle;
    outil.niveau = tavo::NiveauMiseAJour;
    tavo::DemarrerFenetrePrincipale(outil);
}
