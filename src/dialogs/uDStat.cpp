#include "dialogs/uDStat.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

#include "dialogs/TextFormat.h"

namespace vx {
namespace {

QPointer<TdlgDispStatus> gInstance;

QFont FormFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  return font;
}

void CentreOnDesktop(QWidget* w) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect desk = screen->availableGeometry();
  const QRect frame = w->frameGeometry();
  w->move(desk.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

}  // namespace

TdlgDispStatus::TdlgDispStatus()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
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
  resize(kClientWidth, kOuterHeight);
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
  resize(kClientWidth, height - frameExtra);
}

void TdlgDispStatus::RepaintNow() {
  repaint();
  QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
  QCoreApplication::sendPostedEvents(lStat_, QEvent::UpdateRequest);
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
  w->setWindowTitle(QString());
  w->SetText(text);
  // The frame is known once the window is shown; the outer height includes it.
  if (!w->isVisible()) w->show();
  if (w->OuterHeight() != TdlgDispStatus::kOuterHeight) {
    w->SetOuterHeight(TdlgDispStatus::kOuterHeight);
    CentreOnDesktop(w);
  }
  w->RepaintNow();
}

void SetStatusText(const QString& text, bool refreshTitle) {
  if (!gInstance) {
    ShowStatus(text, false);
    return;
  }
  try {
    gInstance->SetText(text);
    if (refreshTitle) gInstance->setWindowTitle(QString());
    gInstance->RepaintNow();
  } catch (...) {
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
  }
  try {
    delete w;
  } catch (...) {
  }
}

}  // namespace vx
