// The panel-width dialog's handler: the loaded job gets its page count and its cross-page check
// from the new panels, and the view shows the pages again.
#include "app/DialogHooks.h"

#include "app/View.h"
#include "app/dialogs/PanelWidthDialog.h"
#include "model/document/DocGlobals.h"
#include "model/document/Document.h"

void RegisterDialogHooks(CommandContext& context) {
  CBrelunsoft1Doc& doc = context.doc;
  CBrelunsoft1View& view = context.view;
  SetPanelWidthsChangedHandler([&doc, &view] {
    if (!doc.m_fileLoaded) return;
    g_hasCrossPageLines = doc.UpdateModelExtents() ? 1 : 0;
    view.OnInitialUpdate();
  });
  // The handler holds the view: it goes when the view closes.
  view.AddCloseStep(CloseStage::StopWorkers, [] { SetPanelWidthsChangedHandler(nullptr); });
}
