// Whole-file reading and the crash-safe rewrite of an existing file, on POSIX. The settings file
// is rewritten on every change, so a power cut or a full disk must leave the old text or the
// new one, never a truncated file: the new text goes to a sibling file that is renamed over it.
#pragma once

#include <functional>
#include <string>

// The file's bytes; false when it cannot be opened or read (a folder counts as unreadable).
bool ReadFileBytes(const std::string& path, std::string& bytes);

// Creates or truncates the file at path and writes the bytes whole; false when it could not be
// created or not everything was written.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

// Rewrites the existing regular file at path with edit(old bytes). The file must already exist
// and be writable (it is never created). A symbolic link is followed: the file it points to is
// replaced and the link stays. The new text is written to tempName in the same folder as that
// file, flushed to disk, given the file's permission bits and renamed over it. False when any
// step fails; the original file is then unchanged and the temporary file removed.
bool RewriteFileAtomically(const std::string& path, const std::string& tempName,
                           const std::function<std::string(const std::string&)>& edit);

// Writes the file at path whole with the same crash-safe replacement: an existing file is
// replaced as RewriteFileAtomically does; a file that does not exist yet is written new through
// tempName as well (permissions as a new file gets them), so a failure never leaves part of it.
bool WriteFileAtomically(const std::string& path, const std::string& tempName, const std::string& bytes);
