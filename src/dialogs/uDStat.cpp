#include "dialogs/uDStat.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>

#include "capture/ExceptionText.h"
#include "capture/TextFormat.h"
#include "dialogs/WindowPlacement.h"
#include "platform/DiagnosticLog.h"

namespace vx {
namespace {

QPointer<TdlgDispStatus> gInstance;

QFont FormFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  return font;
}

// How long a text change waits at most for the display to expose the window.
constexpr int kExposeBoundMs = 2000;

}  // namespace

TdlgDispStatus::TdlgDispStatus()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
  // A single fixed border: the window cannot be resized, minimised or maximised.
  setObjectName(QStringLiteral("dlgDispStatus"));
  setWindowTitle(QStringLiteral("Status"));
  setFont(FormFont());
  setAttribute(Qt::WA_DeleteOnClose);
  pStatus_ = new QFrame(this);
  pStatus_->setObjectName(QStringLiteral("pStatus"));
  pStatus_->setFrameShape(QFrame::NoFrame);
  pStatus_->setContentsMargins(2, 2, 2, 2);
  lStat_ = new QLabel(pStatus_);
  lStat_->setObjectName(QStringLiteral("lStat"));
  lStat_->setGeometry(6, 5, 380, 60);
  lStat_->setAlignment(Qt::AlignCenter);
  lStat_->setWordWrap(true);
  lStat_->setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(kClientWidth, kOuterHeight);
}

TdlgDispStatus::~TdlgDispStatus() = default;

void TdlgDispStatus::SetText(const QString& text) {
  lStat_->setText(text);
  lStat_->setToolTip(text);
}

QString TdlgDispStatus::Text() const { return lStat_->text(); }

int TdlgDispStatus::OuterHeight() const { return frameGeometry().height(); }

void TdlgDispStatus::SetOuterHeight(int height) {
  const int frameExtra = frameGeometry().height() - geometry().height();
  setFixedSize(kClientWidth, height - frameExtra);
}

void TdlgDispStatus::RepaintNow() {
  // No event loop runs between the blocking camera steps: a window the display
  // has not exposed yet would draw nothing, so wait for that first.
  WaitUntilExposed(this, kExposeBoundMs);
  repaint();
}

void TdlgDispStatus::closeEvent(QCloseEvent* event) {
  // Closing frees the window (WA_DeleteOnClose); the next status text makes a new one.
  if (gInstance == this) gInstance = nullptr;
  QWidget::closeEvent(event);
}

void TdlgDispStatus::resizeEvent(QResizeEvent* event) {
  pStatus_->setGeometry(rect());
  QWidget::resizeEvent(event);
}

TdlgDispStatus* dlgDispStatus() { return gInstance.data(); }

void ShowStatus(const QString& text, bool stayOnTop) {
  if (!gInstance) gInstance = new TdlgDispStatus();
  TdlgDispStatus* w = gInstance;
  if (stayOnTop && !(w->windowFlags() & Qt::WindowStaysOnTopHint) && !w->isVisible())
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  SetEmptyTitle(w);
  w->SetText(text);
  if (!w->isVisible()) {
    CentreOnScreen(w);
    w->show();
  }
  // The outer height includes the frame, known once the display has exposed
  // the window (framed, when a window manager frames it); centred with it.
  WaitUntilExposed(w, kExposeBoundMs);
  if (w->OuterHeight() != TdlgDispStatus::kOuterHeight)
    w->SetOuterHeight(TdlgDispStatus::kOuterHeight);
  CentreOnScreen(w);
  w->RepaintNow();
}

void SetStatusText(const QString& text, bool refreshTitle) {
  if (!gInstance) {
    ShowStatus(text, false);
    return;
  }
  try {
    gInstance->SetText(text);
    if (refreshTitle) SetEmptyTitle(gInstance);
    gInstance->RepaintNow();
  } catch (...) {
    writeDiagnosticLog(QStringLiteral("Status text: ") + CurrentExceptionText());
  }
}

void SetStatusFormat(const QString& format, const QStringList& args, bool refreshTitle) {
  SetStatusText(FillFormat(format, args), refreshTitle);
}

void CloseStatus() {
  if (!gInstance) return;
  TdlgDispStatus* w = gInstance;
  gInstance = nullptr;
  try {
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->close();
  } catch (...) {
    writeDiagnosticLog(QStringLiteral("Status window close: ") + CurrentExceptionText());
  }
  try {
    delete w;
  } catch (...) {
    writeDiagnosticLog(QStringLiteral("Status window free: ") + CurrentExceptionText());
  }
}

}  // namespace vx
