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
// replaced and the link stays. Writers take turns: each holds an exclusive lock on the file
// lockName in the same folder as that file from its read to its rename, so no change of another
// writer is lost. The new text is written to a temporary file of its own in that folder,
// flushed to disk, given the file's permission bits and renamed over it, so a reader sees the
// old text or the new one. A file staleName left in that folder by an earlier crash is removed.
// False when any step fails; the original file is then unchanged and the temporary file removed.
bool RewriteFileAtomically(const std::string& path, const std::string& staleName, const std::string& lockName,
                           const std::function<std::string(const std::string&)>& edit);
