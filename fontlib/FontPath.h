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

}  // namespace tesmar
