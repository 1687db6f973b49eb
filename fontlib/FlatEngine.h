// The flat font engine's shared state: one big font's index and the integer point list the
// older exports fill, as start-end pairs.
#pragma once

#include "fontlib/LineSink.h"
#include "fontlib/Tesmar.h"

namespace tesmar {

extern CSArray<CPoint> g_legacyPoints;

// Draws the list's pairs as lines; false when it is empty.
bool DrawLegacyPoints(LineSink& sink);

}  // namespace tesmar
