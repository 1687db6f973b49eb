// The user-visible texts of the program, by (group 0..16, item) and language (0 English,
// 1 Chinese). A missing entry gives the empty text. Texts are UTF-8.
#pragma once

#include <string>

const std::string& GetText(int group, int item, int language);
// In the current language g_language.
const std::string& GetText(int group, int item);
