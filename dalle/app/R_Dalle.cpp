#include "R_Dalle.h"

#include "F_Dalle.h"

namespace {
tavo::dalle::ConfigEditionDalle configuration()
{
    tavo::dalle::ConfigEditionDalle c;
    c.titre = QStringLiteral("Prédimensionnement d'un Plancher en Dalles Alvéolées");
    return c;
}
} // namespace

TFEditionDalle::TFEditionDalle(TFDalle *fenetre)
    : TEditionDalle(configuration(), fenetre)
{
    setObjectName(QStringLiteral("FEditionDalle"));
    fenetre->definirOuvertureEtat([this] { Apercu(); });
}
