#include "app/dialogs/DialogSupport.h"

#include "settings/TextTable.h"

QString UIText(int group, int item) { return Utf8(GetUIText(group, item)); }
