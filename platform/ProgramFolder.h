// Paths of the program: the process's current directory as the operating system gives it, and
// joining a folder with a file name.
#pragma once

#include <string>

// The process's current directory, without a trailing '/'; "." when it cannot be had.
std::string CurrentDirectory();
// folder + '/' + name, without doubling a '/' already there. An empty folder gives the name.
std::string JoinPath(const std::string& folder, const std::string& name);
