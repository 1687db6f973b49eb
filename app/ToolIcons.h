// The tool bar's icons, drawn by the program itself.
#pragma once

#include <QIcon>

// The icon of a tool-bar command; a null icon for other commands.
QIcon ToolIcon(int id);
