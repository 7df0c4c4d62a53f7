#pragma once
// Printed sheet of the hollow-core slab tool, filled from the slab study.

#include "EditionDalle.h"

class TFEditionDalle : public tavo::dalle::TEditionDalle {
public:
    explicit TFEditionDalle(const tavo::dalle::EtudeDalle &etude);
};
