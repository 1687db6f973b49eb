// The file commands of the view: Open, Close, Save, Save PLT File, Save Printed File, and the
// save question that every route which replaces or closes a job asks first. They are plain
// logic over the document and a small host interface, so tests drive them with fake dialogs.
#pragma once

#include <string>

class CBrelunsoft1Doc;

// What the file commands need from the window: the dialogs, the job's view, the title and the
// automatic-mode timer.
class FileCommandHost {
 public:
  virtual ~FileCommandHost() = default;
  virtual CBrelunsoft1Doc& Document() = 0;
  // Knife drop point edits not yet saved.
  virtual bool ViewEdited() const = 0;
  virtual void SetViewEdited(bool edited) = 0;
  // Timer 1 of automatic mode, and the flag that says it runs.
  virtual bool AutoTimerRunning() const = 0;
  virtual void StopAutoTimer() = 0;
  virtual void StartAutoTimer(int intervalMs) = 0;
  // The open-file dialog with the filter; false when cancelled.
  virtual bool AskOpenPath(const std::string& filter, std::string& path) = 0;
  // A save dialog; `defaultName` may hold a folder. False when cancelled.
  virtual bool AskSavePath(const std::string& title, const std::string& filter, const std::string& defaultName,
                           std::string& path) = 0;
  // Replaces the job by the file (empties the lists, sets the page size, opens, sets the title
  // and the base name on success, shows the closed state on failure).
  virtual bool OpenPlotFile(const std::string& path) = 0;
  // Empties the job: both lists, a new empty document, the title (5,0), the outer-contour flags.
  virtual void CloseJob() = 0;
  // Sets the window title text (a path).
  virtual void SetTitle(const std::string& title) = 0;
};

// The open-file dialog's filter, in the program's "Name|globs|...||" form (app/FileFilters.h
// makes the Qt filter, each glob in both cases, "*.*" matching every name).
extern const char kOpenFileFilter[];

class FileCommands {
 public:
  explicit FileCommands(FileCommandHost& host) : host_(host) {}

  // The save question for a route that replaces or closes the job right after it: true when
  // the job may go (saved, or not to be saved); false on Cancel or a save that failed. After
  // No the flags are cleared, since the caller discards the job at once.
  bool ConfirmDiscard();

  void FileOpen();          // 57601
  void FileClose();         // 57602
  bool FileSave();          // 57603: the job's own path, a new ".plt" for a DXF-opened job
  bool FileSaveAs();        // 57604 "Save PLT File"
  bool SavePrintedFile();   // 32803: the job as Print writes it, into a file the operator names

  enum class Answer { Proceed, Cancel };
  // The question itself: Proceed when there is nothing to save, after Yes with the job saved,
  // and after No; the flags stay set after No until the job is really discarded.
  Answer AskSave();

 private:
  // Saves to `path`; a failure is shown. On success the flags are cleared.
  bool SaveTo(const std::string& path);
  // The edits and the modified flag go with the job.
  void ForgetEdits();

  FileCommandHost& host_;
};
