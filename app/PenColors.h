// The colour commands without a window: which of the six pen colours a command changes, storing
// an operator's choice, and writing all six to the settings file as 0xRRGGBB.
#pragma once

#include "model/plot/PlotModel.h"

// 32775 pen lines 0, 32774 knife lines 1, 32777 selected element 2, 32778 cutting zone 4;
// -1 for any other command.
int PenColorIndexOfCommand(int commandId);

// Stores the chosen colour at index when a file is loaded and the colour differs; true when it
// was stored (the view repaints).
bool StoreChosenColor(CBRHPGLFile& file, bool fileLoaded, int index, ColorRef chosen);

// The six colours to the keys "color0".."color5" as 0xRRGGBB (red in the high byte), in one
// rewrite of "Para.ini". False when a key could not be stored.
bool WritePenColors(const ColorRef colors[6]);
