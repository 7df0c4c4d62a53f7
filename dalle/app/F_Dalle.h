#pragma once
// Main window of the hollow-core slab tool (slabs 1.20 m wide).

#include "EcranDalle.h"

class TFDalle : public tavo::dalle::TEcranDalle {
    Q_OBJECT
public:
    explicit TFDalle(QWidget *parent = nullptr);

    static tavo::dalle::ConfigEcranDalle Configuration();
};
