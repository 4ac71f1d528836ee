#include "platform/ui/WidgetMessageBoxService.h"

#include <QMessageBox>

#include "platform/ui/AppObject.h"
#include "platform/ui/SystemMessageBox.h"

namespace vx {
namespace {

QMessageBox::Icon iconOf(unsigned flags) {
  // The icon is one value held in bits 4 to 7, not a set of separate bits, so the field is masked
  // out and compared whole.
  switch (flags & 0x00F0) {
    case MbIconError:
      return QMessageBox::Critical;
    case MbIconQuestion:
      return QMessageBox::Question;
    case MbIconWarning:
      return QMessageBox::Warning;
    case MbIconInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

void addButtons(QMessageBox& box, unsigned flags) {
  QMessageBox::StandardButton first = QMessageBox::Ok;
  QMessageBox::StandardButton second = QMessageBox::NoButton;
  if ((flags & 0x000F) == MbOkCancel) second = QMessageBox::Cancel;
  if ((flags & 0x000F) == MbYesNo) {
    first = QMessageBox::Yes;
    second = QMessageBox::No;
  }
  box.addButton(first);
  if (second != QMessageBox::NoButton) box.addButton(second);
  // MbDefButton2 counts only when a second button was added; a box with OK alone keeps OK as its
  // default.
  box.setDefaultButton((flags & MbDefButton2) && second != QMessageBox::NoButton ? second : first);
}

int answerOf(int standardButton) {
  switch (standardButton) {
    case QMessageBox::Cancel:
      return IdCancel;
    case QMessageBox::Yes:
      return IdYes;
    case QMessageBox::No:
      return IdNo;
    // OK and the case of no clicked button both end here.
    default:
      return IdOk;
  }
}

QMessageBox* makeBox(const MessageBoxRequest& request) {
  QWidget* owner = request.withoutOwner ? nullptr : AppObject::activeWindow();
  auto* box = new QMessageBox(owner);
  box->setIcon(iconOf(request.flags));
  box->setWindowTitle(request.caption.isEmpty() ? AppObject::title() : request.caption);
  box->setText(request.text);
  addButtons(*box, request.flags);
  if (!owner || (request.flags & MbSystemModal)) {
    box->setWindowModality(Qt::ApplicationModal);
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
  return box;
}

}  // namespace

int WidgetMessageBoxService::show(const MessageBoxRequest& request) {
  if (isUnattended()) return UnattendedMessageBoxService().show(request);
  QWidget* owner = request.withoutOwner ? nullptr : AppObject::activeWindow();
  const QString caption = request.caption.isEmpty() ? AppObject::title() : request.caption;
  if (const std::optional<int> answer = showSystemMessageBox(request, caption, owner)) {
    return *answer;
  }
  QMessageBox* box = makeBox(request);
  box->exec();
  const int answer = answerOf(box->standardButton(box->clickedButton()));
  delete box;
  return answer;
}

void WidgetMessageBoxService::showNonModal(const MessageBoxRequest& request,
                                           std::function<void(int)> done) {
  if (isUnattended()) return UnattendedMessageBoxService().showNonModal(request, std::move(done));
  QMessageBox* box = makeBox(request);
  // Undoes the application modality makeBox sets for a box without an owner; the stay-on-top flag
  // remains.
  box->setWindowModality(Qt::NonModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Deletion on close is deferred to the event loop, so the box still exists here and its clicked
  // button can be read.
  QObject::connect(box, &QMessageBox::finished, box, [box, done = std::move(done)](int) {
    if (done) done(answerOf(box->standardButton(box->clickedButton())));
  });
  box->show();
}

}  // namespace vx
