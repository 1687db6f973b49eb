// The points where the utility exports meet the machine they run on, so tests can stand in for
// what they must never do for real: end the session or shut down, read optical drives, or
// depend on the boot they run in. Internal to the library; nothing here is exported.
#pragma once

#include <string>
#include <vector>

namespace tesmar {

// Runs a program (argv[0] looked up in PATH, no shell) and gives its exit status, or -1 when it
// could not be started.
using CommandRunner = int (*)(const std::vector<std::string>& argv);
void SetCommandRunner(CommandRunner runner);
CommandRunner GetCommandRunner();
int SpawnAndWait(const std::vector<std::string>& argv);  // the library's own runner

// The optical drives GetCDSerNum reads, in the order it reads them.
using DriveLister = std::vector<std::string> (*)();
void SetDriveLister(DriveLister lister);
std::vector<std::string> ListOpticalDrives();  // /dev/sr*, by name

// The boot the machine runs in; null restores /proc/sys/kernel/random/boot_id.
using BootIdSource = std::string (*)();
void SetBootIdSource(BootIdSource source);

// Deletes what DelSpeFile_AfReboot listed in earlier boots and keeps the current boot's list.
// The library runs it once when it loads.
void RunRebootDeletions();
// The list's file: $XDG_STATE_HOME/tesmar/ (unset: ~/.local/state/tesmar/) "delete-at-boot".
std::string RebootListPath();

// Names of the mailboxes this process created, unlinked when the library unloads.
void UnlinkOwnMailboxes();

}  // namespace tesmar
