#include "dialogs/DelayWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "camera/CamException.h"
#include "dialogs/DialogSupport.h"

namespace vx {
namespace {

// Shows value through display, then repaints window (if any). Whatever that
// raises goes to the application's exception handler: the countdown itself goes on.
void ShowValue(const TdlgDelay::ValueDisplay& display, int value, QWidget* window) {
  runGuarded([&] {
    if (display) display(value);
    if (window) window->repaint();
  });
}

}  // namespace

TdlgDelay::TdlgDelay(ValueDisplay display)
    : QDialog(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog),
      display_(std::move(display)) {
  setObjectName(QStringLiteral("dlgDelay"));
  setModal(true);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(8, 8, 8, 8);
  // The layout fills the window; it must not grow a window sized 0 x 0.
  box->setSizeConstraint(QLayout::SetNoConstraint);
  laDelay_ = new QLabel(QStringLiteral("10"), this);
  laDelay_->setObjectName(QStringLiteral("laDelay"));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(64);
  font.setBold(true);
  laDelay_->setFont(font);
  laDelay_->setAlignment(Qt::AlignCenter);
  box->addWidget(laDelay_);
  timDelay_ = new QTimer(this);
  timDelay_->setObjectName(QStringLiteral("timDelay"));
  timDelay_->setInterval(1000);
  connect(timDelay_, &QTimer::timeout, this, &TdlgDelay::timDelayTimer);
  resize(200 + 16, 150 + 16);
}

void TdlgDelay::SetCount(int n) {
  count_ = n;
  laDelay_->setText(QString::number(n));
}

void TdlgDelay::timDelayTimer() {
  SetCount(count_ - 1);
  // Whatever the display raises, the count goes on and its end still ends the
  // wait, so the modal loop can never hang.
  ShowValue(display_, count_, this);
  if (count_ > 0) {
    SystemBeep();
  } else {
    timDelay_->stop();
    finished_ = true;
    done(1);
  }
}

void TdlgDelay::keyPressEvent(QKeyEvent* event) { event->accept(); }

void TdlgDelay::closeEvent(QCloseEvent* event) {
  if (finished_)
    QDialog::closeEvent(event);
  else
    event->ignore();
}

void ShowCountdown(int seconds, const TdlgDelay::ValueDisplay& display) {
  TdlgDelay window(display);
  // Never seen: the window is a modal wait only. Not shown on the screen, it
  // still blocks input to the other windows while it is open.
  window.setFixedSize(0, 0);
  window.setAttribute(Qt::WA_DontShowOnScreen);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    window.move(screen->availableGeometry().center());
  window.SetCount(seconds);
  ShowValue(display, seconds, nullptr);
  window.timDelay()->start();
  SystemBeep();
  window.exec();
  ShowValue(display, -1, &window);
}

}  // namespace vx
