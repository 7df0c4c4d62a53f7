#pragma once
// What makes the slab study the wide-slab tool (slabs 0.60 m wide, rows whose
// type carries "PN", a fixed 5 cm topping): its parameters, and the start-up of
// the program in Portane's own older settings key, run by the window's
// creation and by the command line.

#include "EtudeDalle.h"

namespace tavo::portane {

dalle::ParametresDalle ParametresPortanes();

void DemarrerPortane();

} // namespace tavo::portane
