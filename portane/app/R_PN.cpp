#include "R_PN.h"

namespace {
tavo::dalle::ConfigEditionDalle configuration()
{
    tavo::dalle::ConfigEditionDalle c;
    c.titre = QStringLiteral("Prédimensionnement d'un Plancher en Portanes");
    // The wide slabs are only offered with the 5 cm topping.
    c.epaisseurFixe = QStringLiteral("5");
    c.echelle = 0.94;
    return c;
}
} // namespace

TFEditionPN::TFEditionPN(const tavo::dalle::EtudeDalle &etude) : TEditionDalle(configuration(), etude) {}
