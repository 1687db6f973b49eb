// The converter library's work, free of Qt: the DXF walk that builds the HPGL text, and the
// result contract of the export around it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dxfconv/OvrinNotifier.h"

// What the user is told when the text is empty.
inline constexpr std::string_view kOvrinEmptyText = "文件为空，请重新打开文件！";

// The HPGL of a DXF text. Only the HEADER section ("IN;"), R12 layer records ("SP1;"), TEXT and
// POLYLINE entities, wherever they stand, and EOF ("PG;") give output; everything else is passed
// over. scale multiplies every value; vertices and positions are in plotter units (40 per
// millimetre, truncated), label sizes in centimetres.
std::string OvrinHpgl(std::string_view dxfText, int scale);

// The export's contract (see dxfconv/Ovrin.h), telling notifier when the text is empty.
int RunOvrin(const char* dxfText, char* out, int scale, std::size_t capacity, std::size_t* needed,
             OvrinNotifier& notifier);
