// Numbers in DXF text, read and written the same way in every locale: group values read like the
// C library's atof and atoi, "%f" for HPGL, and the range a plotter coordinate may take.
#pragma once

#include <string_view>

// The longest number at the start of the text counts, after leading white space and an optional
// '+'; a text without one gives 0. A value too large for a double gives NaN, which the converters
// reject; one too small gives 0.
double DxfAtof(std::string_view text);
int DxfAtoi(std::string_view text);

// Writes v like printf("%f", v) at p (at most 24 bytes for values within the 32-bit range) and
// returns the end.
char* DxfFormatFixed(char* p, char* end, double v);

// True when v is a finite number within the 32-bit range of plotter coordinates.
inline bool InPlotRange(double v) { return v >= -2147483648.0 && v <= 2147483647.0; }

// Polylines: bit 1 of the flags (group 70) joins the last vertex back to the first.
inline bool DxfClosedFlag(std::string_view flagsValue) { return (DxfAtoi(flagsValue) & 1) != 0; }
