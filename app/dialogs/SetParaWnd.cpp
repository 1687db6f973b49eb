// The parameter sheet: the tabs of its three pages, each made when first shown, and the OK,
// Cancel and Apply buttons in their green frames. A tab change first reads and checks the page
// being left; a refused page is shown again with the focus on the refused field.
#include "app/dialogs/ParaSheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/dialogs/DialogButtons.h"
#include "app/dialogs/DialogSupport.h"
#include "app/dialogs/ParaPages.h"

namespace {
const QColor kFrameGreen(10, 101, 10);
}  // namespace

bool RunParaSheet(QWidget* parent, ParaSheetValues& values) {
  CSetParaWnd sheet(parent, values);
  if (sheet.exec() != QDialog::Accepted) return false;
  values = sheet.values();
  return true;
}

CSetParaWnd::CSetParaWnd(QWidget* parent, const ParaSheetValues& values) : QDialog(parent), m_values(values) {
  setWindowTitle(UIText(9, 17));
  m_tabs = new QTabWidget(this);
  for (int item : {0, 1, 3}) {
    auto* holder = new QWidget(m_tabs);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_tabs->addTab(holder, UIText(13, item));
  }

  m_ok = MakeIconButton(this, 1, QStyle::SP_DialogOkButton, UIText(13, 4));
  m_cancel = MakeIconButton(this, 2, QStyle::SP_DialogCancelButton, UIText(13, 5));
  m_apply = Named(new QPushButton(UIText(13, 6), this), 12321);
  for (QPushButton* b : {m_ok, m_cancel, m_apply}) {
    b->setFixedSize(80, 38);
    b->setAutoDefault(false);
  }
  // No page marks itself changed: there is nothing to apply before OK.
  m_apply->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(5);
  buttons->addStretch(1);
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  buttons->addWidget(m_apply);
  buttons->setContentsMargins(0, 4, 10, 6);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs, 1);
  layout->addLayout(buttons);

  setMinimumWidth(540);
  makePage(0);
  connect(m_tabs, &QTabWidget::currentChanged, this, &CSetParaWnd::onTabChanged);
  connect(m_ok, &QPushButton::clicked, this, [this] { tryAccept(); });
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Where the window system lets a program place its windows.
  move(400, 100);
}

int CSetParaWnd::currentPage() const { return m_tabs->currentIndex(); }

void CSetParaWnd::makePage(int index) {
  QWidget* holder = m_tabs->widget(index);
  ParaPage* page = nullptr;
  if (index == 0 && !m_p1) page = m_p1 = new CDlgSetParaP1(holder, m_values);
  if (index == 1 && !m_p2) page = m_p2 = new CDlgSetParaP2(holder, m_values);
  if (index == 2 && !m_p4) page = m_p4 = new CDlgSetParaP4(holder, m_values);
  if (page != nullptr) holder->layout()->addWidget(page);
}

bool CSetParaWnd::leavePage(int index) {
  ParaPage* page = index == 0 ? static_cast<ParaPage*>(m_p1) : index == 1 ? static_cast<ParaPage*>(m_p2)
                                                                          : static_cast<ParaPage*>(m_p4);
  return page == nullptr || page->exchangeFromControls();
}

void CSetParaWnd::onTabChanged(int index) {
  if (index == m_shownPage) return;
  if (!leavePage(m_shownPage)) {
    // A tab widget cannot refuse the change: go back to the page that must be corrected.
    {
      const QSignalBlocker block(m_tabs);
      m_tabs->setCurrentIndex(m_shownPage);
    }
    ParaPage* page = m_shownPage == 0 ? static_cast<ParaPage*>(m_p1)
                     : m_shownPage == 1 ? static_cast<ParaPage*>(m_p2)
                                        : static_cast<ParaPage*>(m_p4);
    if (page && page->refusedField()) {
      page->refusedField()->setFocus(Qt::OtherFocusReason);
      page->refusedField()->selectAll();
    }
    return;
  }
  makePage(index);
  m_shownPage = index;
}

bool CSetParaWnd::showPage(int index) {
  m_tabs->setCurrentIndex(index);
  return m_tabs->currentIndex() == index;
}

bool CSetParaWnd::tryAccept() {
  if (!leavePage(m_shownPage)) return false;
  accept();
  return true;
}

void CSetParaWnd::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.setPen(QPen(kFrameGreen, 1));
  for (QPushButton* b : {m_ok, m_cancel, m_apply}) {
    // A stroked QRect is one pixel larger than the rectangle: the frame's outer edge is r.
    const QRect r = b->geometry().adjusted(-1, -2, 1, 2);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
  }
}
