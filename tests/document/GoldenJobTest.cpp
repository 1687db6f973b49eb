// The whole road from a plot file to the job file, against a job written and checked by hand:
// a piece of two pages with a hole, a notch and a label, cut with the knife.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "settings/AppGlobals.h"
#include "model/document/Document.h"
#include "model/document/DocGlobals.h"
#include "model/pages/PageGlobals.h"
#include "model/pages/PageWriter.h"
#include "model/plot/ModelGlobals.h"
#include "tests/support/TempFolder.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GoldenJob, PieceWithHoleNotchAndLabelOverTwoPages) {
  TempFolder folder;
  const std::string saved = g_currentDir;
  g_currentDir = folder.path();
  g_viewScaleX = g_viewScaleY = 0.025f;
  g_visionFlag = 0;
  g_spType = 1;
  g_printType = 0;
  g_pathOpt = 1;
  g_outerContourCut = 1;
  g_pageWidth = 2000;
  g_outputBaseName = "golden";

  CBrelunsoft1Doc doc{CBRHPGLFile::NoSettings{}};
  doc.m_openDelay = std::chrono::milliseconds(0);
  ASSERT_TRUE(doc.OnOpenDocument(std::string(BRELUN_TEST_DATA) + "/golden.plt"));
  EXPECT_EQ(g_pageCount.load(), 2);

  PatternList working;
  doc.GetPlotFile().CopyPatterns(nullptr, &working);
  EXPECT_EQ(PrepareOutputCopy(doc.GetPlotFile(), working), 0) << "every character of the label is in the font";
  const std::string job = folder.File("temp.plt");
  ASSERT_TRUE(doc.GetPlotFile().WritePages(job, &working, true, false));

  const std::string expectedPath = std::string(BRELUN_TEST_DATA) + "/golden_job.plt";
  if (std::getenv("BRELUN_UPDATE_GOLDEN")) {
    std::ofstream(expectedPath, std::ios::binary) << ReadFile(job);
  }
  EXPECT_EQ(ReadFile(job), ReadFile(expectedPath));

  g_currentDir = saved;
  g_pathOpt = 0;
  g_outerContourCut = 0;
  g_pageWidth = 60000;
  g_outputBaseName.clear();
}

}  // namespace
