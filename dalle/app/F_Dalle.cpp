/*
 * Sets up the hollow-core slab window: its screen settings and the hollow-core parameters go to
 * TEcranDalle, then DemarrerDalle runs once the base is built.
 */
#include "F_Dalle.h"

#include "OutilDalle.h"

tavo::dalle::ConfigEcranDalle TFDalle::Configuration()
{
    tavo::dalle::ConfigEcranDalle c;
    c.titreFenetre = QStringLiteral("Prédimentionnement d'un Plancher en Dalles Alvéolées");
    c.ajouterVersion = true;
    c.sujetAide = 9;
    c.sujetHypotheses = 3;
    return c;
}

TFDalle::TFDalle(QWidget *parent) : TEcranDalle(Configuration(), tavo::dalle::ParametresDallesAlveolees(), parent)
{
    setObjectName(QStringLiteral("FDalle"));
    tavo::dalle::DemarrerDalle();
}
