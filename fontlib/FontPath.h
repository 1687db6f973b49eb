// Finding font files and folders by name without regard to case, as on the file systems these
// fonts come from, and joining folder and file names whichever separator the caller used.
#pragma once

#include <string>

namespace tesmar {

// folder + '/' + name, with backslashes read as '/' and no doubled separator.
std::string JoinFontPath(const std::string& folder, const std::string& name);

// The existing path whose components equal those of path up to ASCII case; path itself when
// it exists as written or when nothing matches.
std::string ResolveNoCase(const std::string& path);

// The font folder of the points export and of ShapeDrawInfoEx_Ex_: empty is the library's own
// folder, a bare name a folder in it (found in any case), anything with a separator is used as
// it is. Ends with '/'; false when the library's folder is unknown.
bool FolderOfRecord(const char* folder, std::string& dir);

// The font folder of the other drawing exports: empty is the library's "FONTS" folder (found in
// any case), anything else is used as it is.
bool FolderOfArguments(const char* folder, std::string& dir);

// The library's own "FONTS" folder, its name matched in any case; false when the library's
// folder is unknown.
bool LibraryFontFolder(std::string& dir);

}  // namespace tesmar
