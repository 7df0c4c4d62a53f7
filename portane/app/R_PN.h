#pragma once
// Printed sheet of the wide-slab tool, filled from the slab study.

#include "EditionDalle.h"

class TFEditionPN : public tavo::dalle::TEditionDalle {
public:
    explicit TFEditionPN(const tavo::dalle::EtudeDalle &etude);
};
