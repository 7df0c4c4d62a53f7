#pragma once
// Start of jfl, for the window and the command line alike: the tool's path
// recorded, its update level checked, its help file set.

void DemarrerJFL();
