#pragma once
// What makes the slab study the hollow-core slab tool (slabs 1.20 m wide): its
// parameters, and the start-up of the program that the window's creation and
// the command line both run.

#include "EtudeDalle.h"

namespace tavo::dalle {

ParametresDalle ParametresDallesAlveolees();

// Path and update level recorded in the settings store, help file set.
void DemarrerDalle();

} // namespace tavo::dalle
