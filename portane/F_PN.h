#pragma once
// Main window of the wide-slab tool (slabs 0.60 m wide): the slab screen with
// its own width, row family, fixed 5 cm topping, texts and settings key.

#include "EcranDalle.h"

class TFPN : public tavo::dalle::TEcranDalle {
    Q_OBJECT
public:
    explicit TFPN(QWidget *parent = nullptr);

    static tavo::dalle::ConfigEcranDalle Configuration();

private:
    void Demarrer();
};
