// Sends one job file to a connected machine page by page: each page goes out raw up to and
// including its "PG;", and the next page only after the machine's result for it.
#pragma once

#include <cstdio>
#include <string>

#include "device/net/NetDevice.h"

// Pages of a job: the "PG;" ends (a ";" right after a "G") in the file, read from its start.
// The file is left at its start.
int CountJobPages(std::FILE* job);

// Sends the job (read from its start) over the connection, which the caller holds through a
// DeviceLease. Returns 1 when the job went out whole, 0 when the machine refused it, the link
// failed, the machine stopped answering or the send was stopped.
int SendFileBySocket(DeviceLink& link, std::FILE* job, const std::string& jobPath);
