// The keys that the utility and mailbox exports compare with their key argument, and the
// mailbox names the library uses itself. A caller outside the library holds its own copy.
#pragma once

namespace tesmar {

inline constexpr char kTesmarPathKey[] = "TesmarKey";      // paths, files, system (9)
inline constexpr char kModuleNameKey[] = "TesmarMod";      // _rud_Check_InstaceName (9)
inline constexpr char kExitKey[] = "TsmExit";              // EixtWin (7)
inline constexpr char kRebootKey[] = "TesmarRebootK";      // DelSpeFile_AfReboot (13)
inline constexpr char kMailboxKey[] = "TsmMail";           // the six mailbox exports (7)

inline constexpr char kIntMailbox[] = "IntMailbox";
inline constexpr char kStringMailbox[] = "StringMailbox";
inline constexpr char kFontChoiceMailbox[] = "FontChoiceMailbox";

// Results of a refused key, as callers of these exports have always tested them.
inline constexpr int kRefusedKey = -110110110;
inline constexpr int kRefusedStringKey = -10011001;

}  // namespace tesmar
