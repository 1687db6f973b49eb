// File dialog filters: the program's filters are written "Name|globs|Name|globs||"; Qt wants
// "Name (globs);;Name (globs)". Linux file names are case-sensitive, so each glob also gets its
// upper-case twin ("*.plt" finds "A.PLT" too).
#pragma once

#include <string>

std::string QtFileFilter(const std::string& filter);
