#pragma once
// Main window of the wide-slab tool (slabs 0.60 m wide): the slab screen over
// the slab study with Portane's parameters, its own caption and help topics.

#include "EcranDalle.h"

class TFPN : public tavo::dalle::TEcranDalle {
    Q_OBJECT
public:
    explicit TFPN(QWidget *parent = nullptr);

    static tavo::dalle::ConfigEcranDalle Configuration();
};
