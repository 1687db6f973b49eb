// The page writer: page limit, page files, the job file's frame, empty pages and failures.
#include "model/pages/PageWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/pages/PageGlobals.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs WritePages on short lists of moves and lines inside a temporary folder, then compares the
// exact text of the job file and of the files under Pieces. Line builds the input elements, and
// the fixture supplies the options, the folder and a recorder that stands in for the user's
// message box. GoogleTest builds a new fixture for each test, but g_pagesToSend and g_panelWidths
// are globals that outlive it, so a test that changes the widths must put them back.
CBRPattern Line(const char* command, std::vector<CBRCoordinate> points, int pen = 4, int kind = kKindOuterContour) {
  CBRLine line(command, pen, 0, 1);
  line.m_points = std::move(points);
  return CBRPattern(kind, std::move(line), 1);
}

class PageWriterTest : public ::testing::Test {
 protected:
  PageWriterOptions Options(int pages, int32_t width = 1000) const {
    PageWriterOptions o;
    o.pageCount = pages;
    o.pageWidth = width;
    o.baseName = "job";
    return o;
  }

  TempFolder folder_;
  RecordingMessages messages_;
  CBRHPGLFile file_{CBRHPGLFile::NoSettings{}};
};

TEST_F(PageWriterTest, PageLimitWithAFlag) {
  PatternList list;
  list.push_back(Line("PU", {{0, 0}}));
  list.push_back(Line("PD", {{10, 10}}));
  const std::string path = folder_.File("temp.plt");
  // 100 pages with a flag set are refused with one recorded message, while 99 pass. The two calls
  // set different flags, so the limit is tried from both sides.
  EXPECT_FALSE(WritePages(file_, path, &list, true, false, Options(100)));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0], std::make_pair(5, 1));
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written";
  EXPECT_TRUE(WritePages(file_, path, &list, false, true, Options(99)));
  EXPECT_TRUE(WritePages(file_, path, &list, false, false, Options(100))) << "no limit without a flag";
}

TEST_F(PageWriterTest, JobFileFramesEachWrittenPageAndLeavesOutEmptyOnes) {
  PatternList list;
  list.push_back(Line("PU", {{100, 0}}));
  list.push_back(Line("PD", {{200, 0}, {200, 100}}));
  list.push_back(Line("PU", {{2100, 0}}, 1, kKindLine));  // page 3; page 2 stays empty
  list.push_back(Line("PD", {{2200, 50}}, 1, kKindLine));
  const std::string path = folder_.File("temp.plt");
  ASSERT_TRUE(WritePages(file_, path, &list, true, false, Options(3)));
  const std::string tail = "PU;PU;PU;PU;PU;PU;PU;PU;PU;PU;PU;PG;";
  // Coordinates are not shifted to the page: the third page covers x from 2000 to 2999 and its
  // move is still written as PU2100,0. The skipped second page leaves neither an IN nor a tail
  // behind.
  EXPECT_EQ(folder_.Read("temp.plt"),
            "IN;SP3;PU100,0;SP3;PD200,0,200,100;" + tail + "IN;SP1;PU2100,0;SP1;PD2200,50;" + tail);
  EXPECT_EQ(g_pagesToSend.load(), 2) << "the sender expects the pages that were written";
  // Page files are numbered from 0 and hold bare commands; only the job file has the IN and the
  // closing tail.
  EXPECT_EQ(folder_.Read("Pieces/job_0.plt"), "SP3;PU100,0;SP3;PD200,0,200,100;");
  EXPECT_EQ(folder_.Read("Pieces/job_1.plt"), "");
  EXPECT_TRUE(std::filesystem::exists(folder_.File("Pieces/job_2.plt")));
}

TEST_F(PageWriterTest, OnePageGoesStraightIntoTheFileAndInCommandsStayOut) {
  PatternList list;
  list.emplace_back(kKindOther, CBROtherStr("IN"));
  list.push_back(Line("PU", {{0, 0}}));
  list.push_back(Line("PD", {{10, 10}}));
  // A single page gets no IN and no tail, so an IN in the result could only have come from the
  // list.
  ASSERT_TRUE(WritePages(file_, folder_.File("one.plt"), &list, false, false, Options(1)));
  EXPECT_EQ(folder_.Read("one.plt"), "SP3;PU0,0;SP3;PD10,10;");
  EXPECT_EQ(g_pagesToSend.load(), 1);
}

TEST_F(PageWriterTest, TheCallersListIsLeftAsItWas) {
  PatternList list;
  list.push_back(Line("PU", {{0, 0}}, 1, kKindLine));
  list.push_back(Line("PD", {{10, 10}}, 1, kKindLine));
  list.push_back(Line("PU", {{500, 0}}));
  // With the move before it this is a closed contour, which gives the overcut something to extend.
  // A step working on the caller's list would show as a changed point count here or a cut order
  // other than 0 on the first element.
  list.push_back(Line("PD", {{500, 500}, {0, 500}, {500, 0}}));
  PageWriterOptions o = Options(1);
  o.printType = 1;
  o.knife.overcut = {true, 5000};
  o.pathOpt = true;
  ASSERT_TRUE(WritePages(file_, folder_.File("k.plt"), &list, false, false, o));
  EXPECT_EQ(list.back().GetLine()->m_points.size(), 3u);
  EXPECT_EQ(list.front().m_cutOrder, 0);
}

TEST_F(PageWriterTest, FailuresAreReportedAndNoOldJobIsLeft) {
  PatternList list;
  list.push_back(Line("PU", {{0, 0}}));
  list.push_back(Line("PD", {{3000, 10}}));
  EXPECT_FALSE(WritePages(file_, folder_.File("missing/temp.plt"), &list, true, false, Options(1)));
  // A job file from before whose pages cannot be written is removed, never sent again.
  folder_.Write("temp.plt", "IN;OLD;PG;");
  // A plain file with this name keeps the folder from being created, so the page files cannot be
  // written.
  folder_.Write("Pieces", "a file where the folder should be");
  EXPECT_FALSE(WritePages(file_, folder_.File("temp.plt"), &list, true, false, Options(3)));
  EXPECT_FALSE(std::filesystem::exists(folder_.File("temp.plt")));
}

TEST_F(PageWriterTest, BorderTablePages) {
  int saved[kPanelCount];
  std::copy(std::begin(g_panelWidths), std::end(g_panelWidths), saved);
  g_panelWidths[0] = 10;  // 400 units
  g_panelWidths[1] = 20;  // 800 more
  for (int k = 2; k < kPanelCount; ++k) g_panelWidths[k] = 0;
  int32_t borders[kPageBorderCount];
  // The borders add up the widths: 0, 400, 400 + 800 = 1200, then 1500 + 1 = 1501, repeated to the
  // end of the table.
  PageBordersFor(1500, borders);
  EXPECT_EQ(std::vector<int32_t>(borders, borders + 4), (std::vector<int32_t>{0, 400, 1200, 1501}));
  EXPECT_EQ(borders[10], 1501);
  // Restored before the first ASSERT, which would leave the test early and pass the changed widths
  // on to later tests.
  std::copy(saved, saved + kPanelCount, g_panelWidths);

  PatternList list;
  list.push_back(Line("PU", {{100, 0}}));
  list.push_back(Line("PD", {{500, 0}}));
  PageWriterOptions o = Options(3);
  o.visionFlag = 1;
  std::copy(borders, borders + kPageBorderCount, o.borders);
  ASSERT_TRUE(WritePages(file_, folder_.File("t.plt"), &list, true, false, o));
  // The cut at 400 shows that the table is used: with the page width of 1000 both points would be
  // on the first page.
  EXPECT_EQ(folder_.Read("Pieces/job_0.plt"), "SP3;PU100,0;SP3;PU100,0;PD399,0;");
  EXPECT_EQ(folder_.Read("Pieces/job_1.plt"), "SP3;PU400,0;PD500,0;");
}

}  // namespace
