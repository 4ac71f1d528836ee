#include "plugin/CaptureChecks.h"

#include <climits>
#include <cmath>

#include "capture/PictureFile.h"
#include "capture/TextFormat.h"
#include "platform/MessageBoxService.h"
#include "platform/ui/AppObject.h"
#include "plugin/PickText.h"
#include "util/BilingualTexts.h"
#include "util/lumutils.h"

namespace vx {

namespace {

QString ProblemText(PicturePathProblem problem) {
  using P = PicturePathProblem;
  switch (problem) {
    case P::HoldsNul:
      return PickText(texts::kNameHoldsNul);
    case P::NotRepresentable:
      return PickText(texts::kNameNotRepresentable);
    case P::TooLong:
      return PickText(texts::kNameTooLong);
    case P::IsFolder:
      return PickText(texts::kPathIsFolder);
    case P::NotRegularFile:
      return PickText(texts::kPathNotRegularFile);
    case P::NoFolder:
      return PickText(texts::kFolderMissing);
    case P::NotWritable:
      return PickText(texts::kFolderNotWritable);
    case P::None:
      break;
  }
  return {};
}

// A path as it can be shown: characters that would cut or garble the text
// are written as \uXXXX.
QString Printable(const QString& path) {
  QString out;
  for (const QChar c : path) {
    if (c.isNull() || c.isSurrogate())
      out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    else
      out += c;
  }
  return out;
}

}  // namespace

std::optional<QString> PicturePathError(const QString& path,
                                        std::shared_ptr<const PictureFolder>* folder) {
  PicturePathProblem problem = PicturePathProblem::None;
  std::shared_ptr<const PictureFolder> opened = PictureFolder::Open(path, &problem);
  if (folder) *folder = opened;
  if (problem == PicturePathProblem::None) return std::nullopt;
  return FillFormat(PickText(texts::kPictureCannotBeStored),
                    {Printable(path), ProblemText(problem)});
}

CaptureTimeout ReadCaptureTimeout(const QString& list) {
  const QString key = QStringLiteral("Timeout");
  if (!HasKey(key, list)) return {};
  const QString value = GetValue(key, list);
  bool ok = false;
  const double seconds = value.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(seconds) || seconds <= 0) {
    return {std::nullopt, FillFormat(PickText(texts::kTimeoutNotPositive), value)};
  }
  // A timer takes at most INT_MAX milliseconds (about 24 days).
  const double ms = std::ceil(seconds * 1000);
  return {ms >= double(INT_MAX) ? INT_MAX : int(ms), {}};
}

QString CaptureTimedOutText(int milliseconds) {
  return FillFormat(PickText(texts::kCaptureTimedOut), QString::number(milliseconds / 1000.0));
}

std::optional<QString> UnattendedRefusal(const UnattendedCapture& capture) {
  if (!isUnattended()) return std::nullopt;
  if (capture.settingsOnly) {
    return PickText(texts::kSettingsDialogNeedsAPerson);
  }
  if (capture.autoRelease || capture.hasTimeout) return std::nullopt;
  const QString value = capture.autoValue.value_or(QString());
  if (capture.autoValue && value != QLatin1String("0")) {
    return FillFormat(PickText(texts::kAutoMustBeOne), value);
  }
  return PickText(texts::kNobodyToTakeThePicture);
}

namespace {

QString DisplayFaultText(DisplayFault fault) {
  switch (fault) {
    case DisplayFault::BadName:
      return PickText(texts::kNotADisplayName);
    case DisplayFault::NoScreen:
      return PickText(texts::kNoSuchScreen);
    case DisplayFault::NoServer:
    case DisplayFault::None:
      break;
  }
  return PickText(texts::kNoXServer);
}

}  // namespace

QString AppObjectProblemText(const AppObjectStatus& status) {
  switch (status.problem) {
    case AppObjectProblem::HostCoreApplication:
      return PickText(texts::kNeedsAQApplication);
    case AppObjectProblem::OtherThread:
      return PickText(texts::kCalledOnAnotherThread);
    case AppObjectProblem::DisplayUnavailable:
      return FillFormat(PickText(texts::kDisplayCannotBeOpened),
                        {status.display, DisplayFaultText(status.fault)});
    case AppObjectProblem::None:
      break;
  }
  return {};
}

}  // namespace vx
