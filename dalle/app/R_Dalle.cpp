/*
 * Gives the printed sheet of the hollow-core slab tool its title; everything else comes from the
 * common slab sheet.
 */
#include "R_Dalle.h"

namespace {
tavo::dalle::ConfigEditionDalle configuration()
{
    tavo::dalle::ConfigEditionDalle c;
    c.titre = QStringLiteral("Prédimensionnement d'un Plancher en Dalles Alvéolées");
    return c;
}
} // namespace

TFEditionDalle::TFEditionDalle(const tavo::dalle::EtudeDalle &etude) : TEditionDalle(configuration(), etude) {}
