#pragma once
// Printed sheet of the hollow-core slab tool.

#include "EditionDalle.h"

class TFDalle;

class TFEditionDalle : public tavo::dalle::TEditionDalle {
    Q_OBJECT
public:
    explicit TFEditionDalle(TFDalle *fenetre);
};
