#pragma once
// Printed sheet of the wide-slab tool.

#include "EditionDalle.h"

class TFPN;

class TFEditionPN : public tavo::dalle::TEditionDalle {
    Q_OBJECT
public:
    explicit TFEditionPN(TFPN *fenetre);
};
