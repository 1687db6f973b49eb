// The serial side of the simulated cutting machine: plays the machine on a pseudo-terminal.
#pragma once

// argv[0] is "serial"; the rest are the serial mode's options. Returns the process exit code.
int RunSerialMode(int argc, char** argv);
