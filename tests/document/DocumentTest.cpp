// The document's open pipeline, page values and save paths, on small plot files in a folder of
// the test's own.
#include "model/document/Document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "model/plot/ModelGlobals.h"
#include "settings/AppGlobals.h"
#include "model/document/DocGlobals.h"
#include "model/pages/PageGlobals.h"
#include "model/pages/PageWriter.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempFolder.h"

namespace {

// Takes the place of the save dialog: it records what the document asked for and hands back an
// answer prepared by the test.
class FakeUi : public DocumentUi {
 public:
  bool AskSavePath(const std::string& title, const std::string& filter, const std::string& defaultName,
                   std::string& path) override {
    asked = title + "|" + filter + "|" + defaultName;
    // The path is filled in even when cancel is set, so a caller that went by the path instead of
    // the return value would write the file and fail the cancel test.
    path = answer;
    return !cancel;
  }
  std::string answer;
  bool cancel = false;
  std::string asked;
};

class DocumentTest : public ::testing::Test {
 protected:
  // The settings are process-wide globals, so each test sets the ones it depends on before the
  // document opens anything. The current folder points into the test's own folder, which is where
  // the DXF test looks for text.plt.
  void SetUp() override {
    savedDir_ = g_currentDir;
    g_currentDir = folder_.path();
    g_pageWidth = 60000;
    g_visionFlag = 0;
    g_spType = 1;
    g_outerContourCut = 0;
    g_printType = 0;
    g_pathOpt = 0;
    g_viewScaleX = g_viewScaleY = 0.025f;
    doc_.m_openDelay = std::chrono::milliseconds(0);
    doc_.SetUi(&ui_);
  }
  // Globals outlive the fixture. The folder and the page width go back here, and the other values
  // are set afresh by the next SetUp.
  void TearDown() override {
    g_currentDir = savedDir_;
    g_pageWidth = 60000;
  }

  // Writes the bytes and opens them with the same doc_, so a second call in one test also shows
  // that the earlier model, page count and flags are replaced.
  bool Open(const std::string& name, const std::string& bytes) {
    folder_.Write(name, bytes);
    return doc_.OnOpenDocument(folder_.File(name));
  }

  // The pointers lead into the document's own pattern list. They must not be kept across another
  // Open, so fetch them again after each one.
  std::vector<const CBRPattern*> Lines() const {
    std::vector<const CBRPattern*> out;
    for (const CBRPattern& p : doc_.GetPlotFile().m_patterns)
      if (p.IsLine()) out.push_back(&p);
    return out;
  }

  // Members are destroyed in reverse order: doc_ goes first, while the FakeUi it was given by
  // pointer, the message recorder and the folder still exist.
  TempFolder folder_;
  RecordingMessages messages_;
  std::string savedDir_;
  FakeUi ui_;
  CBrelunsoft1Doc doc_{CBRHPGLFile::NoSettings{}};
};

TEST_F(DocumentTest, OpensAPlotFileIntoCleanedLines) {
  ASSERT_TRUE(Open("a.plt", "IN;PU0,0;PD 4000 0 4000 4000 0 4000 0 0;"));
  EXPECT_TRUE(doc_.CanSave());
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  // The blank rule made the numbers pairs; the closed square is one contour.
  std::size_t points = 0;
  for (const CBRPattern* p : lines) points += p->GetLine()->PointCount();
  // Five is the start point from PU plus the four pairs after PD. It is a lower bound, so cleaning
  // may divide the contour or repeat a point without breaking the test.
  EXPECT_GE(points, 5u);
  EXPECT_EQ(doc_.m_maxX, 4000);
  EXPECT_EQ(doc_.m_maxY, 4000);
  // A model 4000 wide lies well within the page width of 60000 set in SetUp, hence one page.
  EXPECT_EQ(g_pageCount.load(), 1);
  EXPECT_TRUE(messages_.shown.empty());
}

// The blank rule and the reader agree on what is label text, also after a pair of letters
// that names no command.
TEST_F(DocumentTest, LabelAfterALetterPairThatNamesNoCommand) {
  ASSERT_TRUE(Open("dl.plt", "IN;SP1;PU0,0;DLBab cd\x03PD 10 10;"));
  std::vector<std::string> texts;
  for (const CBRPattern& p : doc_.GetPlotFile().m_patterns)
    if (const CBRLBStr* label = p.GetLabel()) texts.push_back(label->m_text);
  EXPECT_EQ(texts, std::vector<std::string>{"ab,cd"});
}

TEST_F(DocumentTest, FilesThatCannotBeOpenedOrAreTooLarge) {
  EXPECT_FALSE(doc_.OnOpenDocument(folder_.File("missing.plt")));
  EXPECT_FALSE(doc_.CanSave());
  EXPECT_TRUE(messages_.shown.empty()) << "a missing file shows nothing";

  // The limit itself is already too large: 64 bytes are refused, while the last file, with 17
  // bytes of commands and 46 blanks, has 63 and opens.
  doc_.m_sizeLimit = 64;
  EXPECT_FALSE(Open("big.plt", std::string(64, ';')));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0], std::make_pair(8, 1));
  EXPECT_TRUE(Open("small.plt", "IN;PU0,0;PD10,10;" + std::string(46, ' ')));
}

// The text names no pen, so preparation inserts the four characters "SP1;". A file of limit - 1
// bytes thereby grows to limit + 3, and must still be read to its last point.
TEST_F(DocumentTest, AFileJustUnderTheLimitWithoutAPenOpens) {
  std::string bytes = "IN;PU0,0;PD100,100;";
  bytes.resize(CBrelunsoft1Doc::kFileSizeLimit - 1, ' ');
  ASSERT_TRUE(Open("full.plt", bytes));
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()->GetLine()->m_points.back(), (CBRCoordinate{100, 100}));
}

// Each axis moves by itself, and only when its smallest value is negative. In the first file x
// moves by 50 while y, whose minimum is 20, stays; in the second both axes move.
TEST_F(DocumentTest, ModelMovesIntoNonNegativeCoordinates) {
  ASSERT_TRUE(Open("neg.plt", "IN;SP1;PU-50,20;PD100,300;"));
  EXPECT_EQ(Lines().front()->GetLine()->m_points.front(), (CBRCoordinate{0, 20}));
  ASSERT_TRUE(Open("neg2.plt", "IN;SP1;PU-50,-20;PD100,300;"));
  EXPECT_EQ(Lines().front()->GetLine()->m_points.front(), (CBRCoordinate{0, 0}));
}

// The count is the model width divided by the page width, rounded up: 1000 gives 1 page, 1001
// gives 2, and 5500 gives 6. A width of zero or less gives one page instead of a division.
TEST_F(DocumentTest, PageCountFromTheModelWidth) {
  struct Case { int32_t width; int maxX; int pages; };
  for (const Case& c : {Case{1000, 1000, 1}, Case{1000, 1001, 2}, Case{1000, 5500, 6}, Case{0, 5500, 1},
                        Case{-7, 5500, 1}}) {
    // The width must be set before Open, because the pages are counted while the file opens.
    g_pageWidth = c.width;
    ASSERT_TRUE(Open("w.plt", "IN;SP1;PU0,0;PD" + std::to_string(c.maxX) + ",10;"));
    EXPECT_EQ(g_pageCount.load(), c.pages) << c.width << " " << c.maxX;
    EXPECT_EQ(g_pagesToSend.load(), c.pages);
  }
}

// The line from x 100 to 1500 crosses the page border at 1000. The flag is set for both values of
// g_spType, but the message (8,2) comes only with 0.
TEST_F(DocumentTest, CrossPageLinesWarnOnlyWithCoordinateSegmentation) {
  g_pageWidth = 1000;
  g_spType = 1;
  ASSERT_TRUE(Open("x.plt", "IN;SP1;PU100,0;PD1500,10;"));
  EXPECT_EQ(g_hasCrossPageLines.load(), 1);
  EXPECT_TRUE(messages_.shown.empty());
  g_spType = 0;
  ASSERT_TRUE(Open("x.plt", "IN;SP1;PU100,0;PD1500,10;"));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0], std::make_pair(8, 2));
  EXPECT_NE(messages_.texts[0].find(folder_.File("x.plt")), std::string::npos) << "the path is named";
  // Both lines stay within their own page and only the pen-up move crosses the border, so the flag
  // left at 1 by the previous file must return to 0.
  ASSERT_TRUE(Open("y.plt", "IN;SP1;PU100,0;PD900,10;PU1100,0;PD1500,10;"));
  EXPECT_EQ(g_hasCrossPageLines.load(), 0);
}

TEST_F(DocumentTest, DxfOpensThroughTheImporterAndLeavesItsHpglInTheProgramFolder) {
  const std::string dxf =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n100.0\n21\n0.0\n31\n0.0\n"
      "0\nENDSEC\n0\nEOF\n";
  ASSERT_TRUE(Open("d.DXF", dxf)) << "the extension in capitals";
  EXPECT_TRUE(std::filesystem::exists(folder_.File("text.plt")));
  // The line is 100 drawing units long, and the importer writes 40 plotter units for each.
  EXPECT_EQ(doc_.m_maxX, 4000);

  const std::string empty =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
  messages_.shown.clear();
  EXPECT_FALSE(Open("e.dxf", empty)) << "a drawing that gives nothing never opens as an empty job";
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown.back(), std::make_pair(8, 0));
}

TEST_F(DocumentTest, SaveWritesTheModelAndReportsFailure) {
  // DT# makes # the label terminator, so the saved label has to end with # as well, and its blank
  // must survive the blank rule.
  ASSERT_TRUE(Open("s.plt", "IN;SP1;PU0,0;PD100,100;DT#;PU10,10;LBab c#"));
  doc_.SetModifiedFlag();
  const std::string out = folder_.File("saved.plt");
  ASSERT_TRUE(doc_.OnSaveDocument(out));
  EXPECT_FALSE(doc_.IsModified());
  const std::string saved = folder_.Read("saved.plt");
  EXPECT_NE(saved.find("LBab c#"), std::string::npos) << "labels stay labels: " << saved;
  EXPECT_NE(saved.find("PD100,100;"), std::string::npos) << saved;

  // The successful save cleared the flag, so it is set again to show that a failed save leaves it
  // alone.
  doc_.SetModifiedFlag();
  EXPECT_FALSE(doc_.OnSaveDocument(folder_.File("no/such/folder/x.plt")));
  EXPECT_TRUE(doc_.IsModified()) << "what could not be written is still unsaved";
}

TEST_F(DocumentTest, SavePltFileAsksAndCancelWritesNothing) {
  ASSERT_TRUE(Open("s.plt", "IN;SP1;PU0,0;PD100,100;"));
  // The answer is already a writable path while cancel is set, so the missing file proves that the
  // refusal was obeyed.
  ui_.answer = folder_.File("chosen.plt");
  ui_.cancel = true;
  EXPECT_FALSE(doc_.OnFileSaveAs());
  EXPECT_EQ(ui_.asked, "Save PLT File|PLT Files(*.plt)||temp.plt");
  EXPECT_FALSE(std::filesystem::exists(ui_.answer));
  ui_.cancel = false;
  EXPECT_TRUE(doc_.OnFileSaveAs());
  EXPECT_NE(folder_.Read("chosen.plt").find("PD100,100;"), std::string::npos);
}

}  // namespace
