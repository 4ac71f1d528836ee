#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QTimer;

namespace vx {

// The countdown window: a frameless, stay-on-top modal window that the
// countdown opens at zero size and never maps on the screen, so it only
// blocks input to the capture dialog while its one-second timer counts down. It cannot be
// interrupted: Escape and closing are ignored; only the count reaching 0 ends it.
class TdlgDelay : public QDialog {
  Q_OBJECT
 public:
  // Shows a count value on the capture dialog (-1 clears it). May raise.
  using ValueDisplay = std::function<void(int)>;

  explicit TdlgDelay(ValueDisplay display);

  QLabel* laDelay() const { return laDelay_; }
  QTimer* timDelay() const { return timDelay_; }
  int Count() const { return count_; }
  void SetCount(int n);

  void timDelayTimer();
  void reject() override {}  // the count cannot be cancelled

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  ValueDisplay display_;
  QLabel* laDelay_;
  QTimer* timDelay_;
  int count_ = 0;
  bool finished_ = false;
};

// Runs the modal countdown of Seconds, showing each value through display.
// Beeps at Seconds, Seconds-1, ..., 1 and returns right after 0 is shown.
void ShowCountdown(int seconds, const TdlgDelay::ValueDisplay& display);

}  // namespace vx
