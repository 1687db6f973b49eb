// The dialogs' hooks in the frame: new panel widths give a loaded job its new page count.
#include <QLineEdit>

#include "app/dialogs/PanelWidthDialog.h"
#include "model/pages/PageGlobals.h"
#include "tests/app/FrameFixture.h"

TEST_F(FrameTest, NewPanelWidthsGiveTheLoadedJobItsPageCount) {
  MakeFrame();
  folder.Write("job.plt", "IN;SP1;PU0,0;PD200000,0;PD200000,4000;");
  ASSERT_TRUE(View().OpenPlotFile(folder.File("job.plt"), false));
  g_visionFlag = 1;
  VisionWithSet dialog(frame.get());
  dialog.setPanelCount(3);
  dialog.widthField(0)->setText("1000");
  dialog.widthField(1)->setText("1500");
  ASSERT_TRUE(dialog.tryAccept());
  EXPECT_EQ(g_pageCount, 3);
  EXPECT_EQ(g_modelMaxX, 200000);
  g_visionFlag = 0;
}
