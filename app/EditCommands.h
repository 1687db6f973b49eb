// The view's display and editing module: the painting of the job, the mouse and keys of the
// drawing, the line-type, outer-contour, direction, knife drop point, zoom and colour commands
// and their dialog-bar buttons. The logic is EditSession's; this module only joins it to the
// frame and the view.
#pragma once

#include <functional>
#include <optional>

#include "model/plot/PlotModel.h"

struct CommandContext;
class EditSession;

void RegisterEditCommands(CommandContext& context);

// The colour dialog: the chosen colour, or nothing when the operator cancels. Tests install
// their own; null restores the QColorDialog.
using ColorChooser = std::function<std::optional<ColorRef>(ColorRef initial)>;
void SetColorChooser(ColorChooser chooser);

// The editing state of the module registered for that view (tests look at it); null before
// RegisterEditCommands.
class CBrelunsoft1View;
EditSession* EditSessionOf(CBrelunsoft1View& view);
