// What the dialogs need from the open job: after the panel widths change with a plot loaded,
// its page values are worked out again and the view is laid out anew.
#pragma once

#include "app/CommandModules.h"

void RegisterDialogHooks(CommandContext& context);
