// The display and editing module of the view: EditSession joined to the frame's commands, the
// view's paint hook, mouse and keys. The view hands its list to the session, so the list it
// rebuilds on each re-layout is the one the session indexes, paints and edits.
#include "app/EditCommands.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "app/CommandModules.h"
#include "app/CommandRegistry.h"
#include "app/DrawListPainter.h"
#include "app/EditSession.h"
#include "app/MainFrame.h"
#include "app/MenuTables.h"
#include "app/PenColors.h"
#include "app/Prompter.h"
#include "app/View.h"
#include "model/document/DocGlobals.h"
#include "model/pages/PageGlobals.h"
#include "model/pages/PageWriter.h"
#include "model/plot/ModelGlobals.h"
#include "settings/AppGlobals.h"

namespace {

ColorChooser& Chooser() {
  static ColorChooser chooser;
  return chooser;
}

PageGuideValues ProgramPageGuides() {
  PageGuideValues v;
  v.pageCount = std::max(1, g_pageCount.load());
  v.pageWidth = g_pageWidth;
  v.pageHeight = g_pageHeight;
  v.visionFlag = g_visionFlag;
  v.modelMaxX = g_modelMaxX;
  v.modelMaxY = g_modelMaxY;
  PageBordersFor(g_modelMaxX, v.borders);
  return v;
}

class EditModule : public QObject, public ViewInputHandler {
 public:
  explicit EditModule(CommandContext& c)
      : QObject(&c.view), frame_(c.frame), view_(c.view), doc_(c.doc), session_(c.doc) {
    view_.UseViewList(&session_.DisplayList());
    view_.SetKnifeModeQuery([] { return g_knifePointMode != 0; });
    view_.AddLayoutListener([this] {
      // Every open and close comes through here with the document's open flag: a new job
      // starts with no history, no knife drop point mode and no line type.
      if (!doc_.m_fileLoaded || g_fileLoaded) session_.Reset();
      session_.AdoptLayout(view_.Mapping());
      SyncModeUi();
    });
    view_.SetPaintHook([this](QPainter& painter, const QRect& exposed) { Paint(painter, exposed); });
    view_.AddInputHandler(this);
    view_.setFocusPolicy(Qt::StrongFocus);
    frame_.AddLanguageListener([this] { Handle(session_.CancelEdit()); });
    // After SaveSettings, which does not write the colours.
    view_.AddCloseStep(CloseStage::SaveState, [this] { WritePenColors(doc_.GetPlotFile().m_penColors); });
    Define(c.registry);
  }
  // The module goes with the view, as its child, when the view's own members are already
  // gone: it must not call back into the view then.
  ~EditModule() override = default;

  EditSession& Session() { return session_; }

  // ---- input ----
  // The session acts on every event it is given and leaves it to the other handlers too.
  bool MousePress(QMouseEvent& e, QPoint at) override {
    if (e.button() == Qt::RightButton) {
      Handle(session_.RightClick());  // the context menu still opens
    } else if (e.button() == Qt::LeftButton && session_.CanEdit()) {
      view_.setFocus();
      Handle(session_.Press({at.x(), at.y()}));
    }
    return false;
  }
  bool MouseMove(QMouseEvent& e, QPoint at) override {
    if ((e.buttons() & Qt::LeftButton) && session_.CanEdit()) Handle(session_.Move({at.x(), at.y()}), false);
    return false;
  }
  bool MouseRelease(QMouseEvent& e, QPoint at) override {
    if (e.button() == Qt::LeftButton) Handle(session_.Release({at.x(), at.y()}));
    return false;
  }
  bool KeyRelease(QKeyEvent& e) override {
    if (e.isAutoRepeat()) return false;
    if (e.key() == Qt::Key_Escape && session_.KnifeModeOnNow()) {
      Handle(session_.Escape());
    } else if (e.key() == Qt::Key_Z && (e.modifiers() & Qt::ControlModifier) && session_.FileLoaded()) {
      Handle(session_.Undo());
    }
    return false;
  }

 private:
  // After the call: its message, the mode's buttons and cursor, the repaint, and the actions'
  // states (a right click ends the line type, a knife click changes what Confirm may do).
  void Handle(const EditOutcome& out, bool refreshStates = true) {
    if (out.HasMessage()) PromptTable(out.group, out.item);
    SyncModeUi();
    if (out.repaint) view_.Repaint();
    if (refreshStates) frame_.RefreshCommandStates();
  }
  // The knife drop point buttons show while the mode is on; the cursor is a cross then.
  void SyncModeUi() {
    frame_.ShowKnifePointButtons(g_knifePointMode != 0);
    view_.viewport()->setCursor(g_knifePointMode ? Qt::CrossCursor : Qt::ArrowCursor);
  }

  void Paint(QPainter& painter, const QRect& exposed) {
    canvas_.Clear();
    canvas_.m_clip = {exposed.left(), exposed.top(), exposed.right(), exposed.bottom()};
    session_.Paint(canvas_, doc_.GetPlotFile().m_penColors, ProgramPageGuides());
    // Points go to the painter in viewport pixels, without a transform to apply to each.
    painter.save();
    painter.resetTransform();
    PaintDrawList(painter, canvas_, view_.ScrollOffset());
    painter.restore();
  }

  // After a zoom the point at the viewport's centre stays there.
  void Zoom(bool in) {
    const int level = view_.ZoomLevel();
    const int next = NextZoomLevel(level, in, g_knifePointMode != 0, doc_.m_fileLoaded);
    if (next == level) return;
    const QSize vp = view_.viewport()->size();
    const QPoint offset = view_.ScrollOffset();
    const ViewMapping before = view_.Mapping();
    const double mx = before.ToModelX(offset.x() + vp.width() / 2.0);
    const double my = before.ToModelY(offset.y() + vp.height() / 2.0);
    view_.SetZoomLevel(next);
    const ViewMapping& after = view_.Mapping();
    view_.horizontalScrollBar()->setValue(static_cast<int>(after.ToDeviceX(mx) - vp.width() / 2.0));
    view_.verticalScrollBar()->setValue(static_cast<int>(after.ToDeviceY(my) - vp.height() / 2.0));
  }

  void ChooseColor(int id) {
    const int index = PenColorIndexOfCommand(id);
    if (index < 0) return;
    CBRHPGLFile& file = doc_.GetPlotFile();
    std::optional<ColorRef> chosen;
    if (Chooser()) {
      chosen = Chooser()(file.m_penColors[index]);
    } else {
      const QColor c = QColorDialog::getColor(ToQColor(file.m_penColors[index]), &view_);
      if (c.isValid()) chosen = FromQColor(c);
    }
    if (!chosen || !StoreChosenColor(file, doc_.m_fileLoaded, index, *chosen)) return;
    WritePenColors(file.m_penColors);
    view_.Repaint();
  }

  void Define(CommandRegistry& r) {
    auto run = [this](EditOutcome (EditSession::*call)()) {
      return [this, call] { Handle((session_.*call)()); };
    };
    auto idle = [] { return g_printState == kPrintIdle; };
    auto lineType = [this, idle](int action) {
      return [this, idle, action] {
        return CommandState{idle() && !g_knifePointMode, session_.EditActionValue() == action && action != kEditNone};
      };
    };
    auto editable = [this] { return CommandState{session_.CanEdit(), false}; };
    auto inKnifeMode = [this](int* flag) {
      return [this, flag] { return CommandState{session_.KnifeModeOnNow(), flag && *flag != 0}; };
    };

    r.Define(cmd::kLineCut, run(&EditSession::LineCut), lineType(kEditLineCut));
    r.Define(cmd::kLineDraw, run(&EditSession::LineDraw), lineType(kEditLineDraw));
    r.Define(cmd::kCancelEdit, run(&EditSession::CancelEdit), lineType(kEditNone));

    for (auto [menu, bar, pen] : {std::tuple{cmd::kOuterCut, cmd::kBarCut, 4}, std::tuple{cmd::kOuterPen, cmd::kBarPen, 1},
                                  std::tuple{cmd::kOuterCancel, cmd::kBarCancel, 0}}) {
      auto handler = [this, pen = pen] { Handle(session_.OuterContour(pen)); };
      r.Define(menu, handler, editable);
      r.Define(bar, handler, editable);
    }
    // Clockwise on the machine (plotter y up) is tag -1.
    r.Define(cmd::kReverseLines1, [this] { Handle(session_.CuttingDirection(-1)); }, editable);
    r.Define(cmd::kReverseLines2, [this] { Handle(session_.CuttingDirection(1)); }, editable);

    r.Define(cmd::kKnifePointMode, run(&EditSession::KnifeModeOn),
             [this] { return CommandState{session_.CanEdit() && !g_knifePointMode, g_knifePointMode != 0}; });
    for (int id : {cmd::kSetKnifePoint, cmd::kBarSetKnifePoint})
      r.Define(id, run(&EditSession::SetPointMode), inKnifeMode(&g_setPointMode));
    for (int id : {cmd::kDelKnifePoint, cmd::kBarDelKnifePoint})
      r.Define(id, run(&EditSession::DeletePointMode), inKnifeMode(&g_deletePointMode));
    for (int id : {cmd::kConfirmKnifePoints, cmd::kBarConfirm})
      r.Define(id, run(&EditSession::ConfirmKnifePoints), inKnifeMode(nullptr));
    r.Define(cmd::kQuitKnifePoints, run(&EditSession::QuitKnifePoints), inKnifeMode(nullptr));

    auto loaded = [this] { return CommandState{doc_.m_fileLoaded, false}; };
    r.Define(cmd::kZoomIn, [this] { Zoom(true); }, loaded);
    r.Define(cmd::kZoomOut, [this] { Zoom(false); }, loaded);
    // The colour dialog opens with or without a file; only a loaded job keeps the answer.
    for (int id : {cmd::kPenColor, cmd::kCuttingColor, cmd::kCuttingZoneColor, cmd::kSelectedColor})
      r.Define(id, [this, id] { ChooseColor(id); });
  }

  CMainFrame& frame_;
  CBrelunsoft1View& view_;
  CBrelunsoft1Doc& doc_;
  EditSession session_;
  DrawList canvas_;
};

}  // namespace

void SetColorChooser(ColorChooser chooser) { Chooser() = std::move(chooser); }

void RegisterEditCommands(CommandContext& context) { new EditModule(context); }

EditSession* EditSessionOf(CBrelunsoft1View& view) {
  for (QObject* child : view.children())
    if (auto* module = dynamic_cast<EditModule*>(child)) return &module->Session();
  return nullptr;
}
