// The plot document: owns the model of the open file, runs the fixed open pipeline that turns
// an HPGL plot file or a DXF drawing into a cleaned, classified element list, sets the page
// values after loading, and saves the model through the page writer. It holds no window: the
// wait cursor and the save dialog come through DocumentUi, messages through app/Messages.h.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/plot/PlotModel.h"

// What the document needs from the application's windows.
class DocumentUi {
 public:
  virtual ~DocumentUi() = default;
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}
  // The save dialog: title, filter and default file name as given; false when the operator
  // cancels. `path` receives the chosen path.
  virtual bool AskSavePath(const std::string& title, const std::string& filter,
                           const std::string& defaultName, std::string& path) = 0;
};

class CBrelunsoft1Doc {
 public:
  // A file of this many bytes or more is too large to handle.
  static constexpr std::size_t kFileSizeLimit = 9502690;

  CBrelunsoft1Doc();
  explicit CBrelunsoft1Doc(CBRHPGLFile::NoSettings);

  // Reads and processes the file; false when it could not be read or gave nothing.
  bool OnOpenDocument(const std::string& path);
  // Writes the model to path (labels stay labels); false when the file could not be written,
  // and the document then stays modified.
  bool OnSaveDocument(const std::string& path);
  // "Save PLT File": asks for a path and writes a copy of the model with labels as strokes.
  // False when cancelled or when nothing could be written.
  bool OnFileSaveAs();

  // The open pipeline from the file's bytes on: the DXF importer or the text preparation, the
  // reader, the move into non-negative coordinates and the passes. False when a DXF drawing
  // gave nothing (the importer has told the operator).
  bool LoadBytes(std::string bytes, bool dxf);

  // Sets the extents and page values; true when a line crosses a page border.
  bool UpdateModelExtents();

  CBRHPGLFile& GetPlotFile() { return m_plotFile; }
  const CBRHPGLFile& GetPlotFile() const { return m_plotFile; }

  // The save commands are enabled exactly when a file is loaded.
  bool CanSave() const { return m_fileLoaded; }
  bool IsModified() const { return m_modified; }
  void SetModifiedFlag(bool modified = true) { m_modified = modified; }
  const std::string& GetPathName() const { return m_path; }

  void SetUi(DocumentUi* ui) { m_ui = ui; }

  std::string m_path;
  bool m_fileLoaded = false;
  CBRHPGLFile m_plotFile;
  int32_t m_maxX = 0;
  int32_t m_maxY = 0;

  // Seams for benchmarks: the wait before reading a file (the machines' file servers have
  // always seen it) and the size limit.
  std::chrono::milliseconds m_openDelay{100};
  std::size_t m_sizeLimit = kFileSizeLimit;
  std::size_t m_dxfLimit = 0;  // 0: the importer's own buffer size

 private:
  bool m_modified = false;
  DocumentUi* m_ui = nullptr;
};

// Moves every element into non-negative coordinates: by (-min x, -min y) when both minima are
// negative, else along the one axis whose minimum is negative.
void MoveToNonNegative(CBRHPGLFile& file, PatternList* list);

// True when "name" ends in ".dxf", letters A to Z in any case.
bool HasDxfExtension(const std::string& path);

// The passes of the open pipeline, in their fixed order, on the list (null: the file's own).
void RunOpenPasses(CBRHPGLFile& file, PatternList* list);

// The output chain every path but the standard save runs on its working copy: other commands
// and repeated moves out, labels to strokes, non-negative coordinates, PUPD lines split, and
// the clean-up once more. Returns how many labels lost characters to missing fonts.
int PrepareOutputCopy(CBRHPGLFile& file, PatternList& working);

// A text of the table with its one "%s" filled in ("%%" stays as it is).
std::string FormatText(const std::string& format, const std::string& argument);
