/*
 * Builds the wide-slab main window: the slab screen configured with Portane's caption and help
 * topics, then Portane's start-up in its own settings key.
 */
#include "F_PN.h"

#include "OutilPN.h"

tavo::dalle::ConfigEcranDalle TFPN::Configuration()
{
    tavo::dalle::ConfigEcranDalle c;
    c.titreFenetre = QStringLiteral("Prédimentionnement d'un Plancher en Portanes Version 2.00");
    c.ajouterVersion = false;
    c.sujetAide = 8;
    c.sujetHypotheses = 2;
    return c;
}

TFPN::TFPN(QWidget *parent) : TEcranDalle(Configuration(), tavo::portane::ParametresPortanes(), parent)
{
    setObjectName(QStringLiteral("FPN"));
    tavo::portane::DemarrerPortane();
}
