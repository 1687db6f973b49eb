// The file commands and the save question. An edited job is never lost unasked: Cancel ends
// every command, and the edit flags go only with the job itself (saved, closed or replaced).
// A job opened from a DXF drawing is saved as a plot file beside it, never over the drawing.
#include "app/FileCommands.h"

#include "app/PlotJob.h"
#include "app/Prompter.h"
#include "model/document/Document.h"
#include "model/pages/PageGlobals.h"
#include "model/pages/PageWriter.h"
#include "settings/AppGlobals.h"

namespace {

constexpr int kAutoTimerRearmMs = 1000;
// The page writer refuses jobs of more pages than this, and says so itself.
constexpr int kWriterPageLimit = 99;

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = text[text.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name the operator typed without the extension still becomes a plot file (and a drawing's
// name never takes its plot).
std::string WithPltExtension(const std::string& path) {
  return EndsWithNoCase(path, ".plt") ? path : path + ".plt";
}

}  // namespace

const char kOpenFileFilter[] =
    "HPGL Files (*.plt;*.hpg;*.HP2)|*.plt; *.hpg;*.HP2|AUTOCAD Files (*.dxf)|*.dxf|All Files (*.*)|*.*||";

void FileCommands::ForgetEdits() {
  host_.SetViewEdited(false);
  host_.Document().SetModifiedFlag(false);
}

bool FileCommands::SaveTo(const std::string& path) {
  CBrelunsoft1Doc& doc = host_.Document();
  if (!doc.OnSaveDocument(path)) {
    PromptTable(6, 2, PromptButtons::Ok, PromptIcon::Error);
    return false;
  }
  ForgetEdits();
  if (path != doc.m_path) {
    doc.m_path = path;
    host_.SetTitle(path);
  }
  return true;
}

bool FileCommands::FileSave() {
  CBrelunsoft1Doc& doc = host_.Document();
  if (!doc.CanSave()) return false;
  if (!HasDxfExtension(doc.GetPathName())) return SaveTo(doc.GetPathName());
  std::string path;
  const std::string offered = FolderOf(doc.GetPathName()) + OutputBaseName(doc.GetPathName()) + ".plt";
  if (!host_.AskSavePath("Save PLT File", "PLT Files(*.plt)|", offered, path) || path.empty()) return false;
  return SaveTo(WithPltExtension(path));
}

bool FileCommands::FileSaveAs() {
  CBrelunsoft1Doc& doc = host_.Document();
  if (!doc.CanSave()) return false;
  return doc.OnFileSaveAs();
}

FileCommands::Answer FileCommands::AskSave() {
  CBrelunsoft1Doc& doc = host_.Document();
  if (!doc.IsModified() && !host_.ViewEdited()) return Answer::Proceed;
  switch (PromptTable(9, 22, PromptButtons::YesNoCancel, PromptIcon::Question)) {
    case PromptAnswer::Yes:
      return FileSave() ? Answer::Proceed : Answer::Cancel;
    case PromptAnswer::No:
      return Answer::Proceed;
    default:
      return Answer::Cancel;
  }
}

bool FileCommands::ConfirmDiscard() {
  if (AskSave() == Answer::Cancel) return false;
  ForgetEdits();
  return true;
}

void FileCommands::FileOpen() {
  if (host_.AutoTimerRunning()) {
    host_.StopAutoTimer();
    if (PromptTable(9, 28, PromptButtons::YesNoCancel, PromptIcon::Question) != PromptAnswer::Yes) {
      host_.StartAutoTimer(kAutoTimerRearmMs);
      return;
    }
    g_autoSendMode = 0;
  }
  if (AskSave() == Answer::Cancel) return;
  std::string path;
  if (!host_.AskOpenPath(kOpenFileFilter, path) || path.empty()) return;
  // From here the old job is gone, whether the new file opens or not.
  ForgetEdits();
  host_.OpenPlotFile(path);
}

void FileCommands::FileClose() {
  if (g_printState != kPrintIdle) return;
  if (AskSave() == Answer::Cancel) return;
  host_.CloseJob();
  ForgetEdits();
}

bool FileCommands::SavePrintedFile() {
  CBrelunsoft1Doc& doc = host_.Document();
  if (!doc.CanSave() || g_printState != kPrintIdle) return false;
  std::string path;
  if (!host_.AskSavePath("Save Printed File", "PLT Files(*.plt)|", OutputBaseName(doc.GetPathName()) + ".plt", path) ||
      path.empty())
    return false;
  path = WithPltExtension(path);
  CBRHPGLFile& file = doc.GetPlotFile();
  PatternList working;
  file.CopyPatterns(nullptr, &working);
  PrepareOutputCopy(file, working);
  PageWriterOptions options = PageWriterOptions::FromProgram();
  // The page files are named after the file they belong to.
  options.baseName = OutputBaseName(path);
  const int pagesBefore = g_pagesToSend;
  const bool written = WritePages(file, path, &working, true, false, options);
  // The sender's count belongs to the job being printed, not to this copy.
  g_pagesToSend = pagesBefore;
  // A refused page count has been told by the writer.
  if (!written && options.pageCount <= kWriterPageLimit) PromptTable(6, 2, PromptButtons::Ok, PromptIcon::Error);
  return written;
}
