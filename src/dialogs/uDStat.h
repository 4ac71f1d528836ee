#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QFrame;
class QLabel;

namespace vx {

// The small progress window shown while the capture command connects to the
// camera: one line of text, always on top, centred on the desktop, painted at
// once on every change because no event loop runs between the blocking steps.
class TdlgDispStatus : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 392;
  static constexpr int kOuterHeight = 103;

  TdlgDispStatus();
  ~TdlgDispStatus() override;

  void SetText(const QString& text);
  QString Text() const;
  QLabel* lStat() const { return lStat_; }
  QFrame* pStatus() const { return pStatus_; }

  void SetOuterHeight(int height);
  int OuterHeight() const;
  void RepaintNow();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QFrame* pStatus_;
  QLabel* lStat_;
};

// The window instance, or nullptr.
TdlgDispStatus* dlgDispStatus();

void ShowStatus(const QString& text, bool stayOnTop);
void SetStatusText(const QString& text, bool refreshTitle);
// "%s" in the format takes the arguments literally (see FillFormat).
void SetStatusFormat(const QString& format, const QStringList& args, bool refreshTitle);
void CloseStatus();

}  // namespace vx
