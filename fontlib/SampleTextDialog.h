// The sample-text dialog: a dialog with sections that its "More" buttons fold away, and the
// dialog itself, built in code with the controls of the library's "SampleText" dialog; each
// control's object name is its number. Made only while its export runs.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QPoint>
#include <QTimer>

#include <string>
#include <vector>

#include "fontlib/Tesmar.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tesmar {

// A dialog whose lower parts fold away: each toggle hides and disables what lies below its
// divider, and its caption tells which way the next click goes.
class CExpandableDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CExpandableDlg(QWidget* parent = nullptr) : QDialog(parent) {}
  // The toggle folds `below` away (start collapsed when asked).
  void AddSection(QPushButton* toggle, QFrame* divider, QWidget* below, bool collapsed);
  void Toggle(QPushButton* toggle);

 private:
  struct Section {
    QPushButton* toggle;
    QFrame* divider;
    QWidget* below;
    bool collapsed;
  };
  void Apply(Section& s);
  std::vector<Section> m_sections;
};

// The preview: paints the record of the last Apply in red.
class SamplePreview : public QFrame {
  Q_OBJECT
 public:
  explicit SamplePreview(QWidget* parent) : QFrame(parent) {}
  void Show(const _FontDispPurpoAdjParam& record);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_has = false;
  _FontDispPurpoAdjParam m_record{0, 0};
};

class CSampleTextDlg : public CExpandableDlg {
  Q_OBJECT
 public:
  CSampleTextDlg(const _FontDispPurpoAdjParam& param, QWidget* parent = nullptr);
  // The record as the controls stand (the preview's rectangle as its box).
  _FontDispPurpoAdjParam Collect() const;
  int EdgeCodeNow() const { return m_edge; }

 protected:
  void moveEvent(QMoveEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Build();
  void Load();
  void OnApply();
  void OnBrowse();
  void OnComboChanged(int index);
  void OnOk();
  void OnCancel();
  void SlideTo(QPoint target, bool thenWatch);
  void SlideStep();
  void WatchCursor();

  _FontDispPurpoAdjParam m_record;
  std::string m_folder;
  QButtonGroup* m_vertical = nullptr;
  QButtonGroup* m_horizontal = nullptr;
  QLineEdit* m_text = nullptr;
  QLineEdit* m_angle = nullptr;
  QLineEdit* m_scale = nullptr;
  QLineEdit* m_x = nullptr;
  QLineEdit* m_y = nullptr;
  QLineEdit* m_height = nullptr;
  QLineEdit* m_width = nullptr;
  QLineEdit* m_spacing = nullptr;
  QCheckBox* m_italic = nullptr;
  QCheckBox* m_bold = nullptr;
  QCheckBox* m_underline = nullptr;
  QComboBox* m_fonts = nullptr;
  SamplePreview* m_preview = nullptr;

  // Sliding off a screen edge: the edge left touching, where the window stands shown, and a
  // slide in progress.
  bool m_canPlace = false;
  bool m_sliding = false;
  bool m_hidden = false;
  int m_edge = 0;
  QPoint m_shownAt;
  QPoint m_from, m_to;
  int m_step = 0;
  bool m_watchAfter = false;
  QTimer m_slide;
  QTimer m_watch;  // 50 ms: slides out again once the cursor has left
};

}  // namespace tesmar
