// The user-visible texts of the program, by (group 0..16, item) and language (0 English,
// 1 Chinese). A group above 16, a missing item or another language gives the empty text.
// Texts are UTF-8; a returned reference stays valid for the whole run.
#pragma once

#include <string>

const std::string& GetUIText(int group, int item, int language);
// In the current language g_language, read at each call.
const std::string& GetUIText(int group, int item);
