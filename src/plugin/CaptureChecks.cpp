#include "plugin/CaptureChecks.h"

#include <climits>
#include <cmath>

#include "capture/PictureFile.h"
#include "capture/TextFormat.h"
#include "platform/MessageBoxService.h"
#include "platform/ui/AppObject.h"
#include "plugin/PickText.h"
#include "util/lumutils.h"

namespace vx {

namespace {

QString ProblemText(PicturePathProblem problem) {
  using P = PicturePathProblem;
  switch (problem) {
    case P::HoldsNul:
      return PickText(QStringLiteral("the name holds a NUL character"),
                      QStringLiteral("namnet innehåller ett NUL-tecken"));
    case P::NotRepresentable:
      return PickText(QStringLiteral("the name holds characters the file system cannot store"),
                      QStringLiteral("namnet innehåller tecken som filsystemet inte kan lagra"));
    case P::TooLong:
      return PickText(QStringLiteral("the name is too long"),
                      QStringLiteral("namnet är för långt"));
    case P::IsFolder:
      return PickText(QStringLiteral("the path is a folder"),
                      QStringLiteral("sökvägen är en mapp"));
    case P::NotRegularFile:
      return PickText(QStringLiteral("the path is not a regular file"),
                      QStringLiteral("sökvägen är inte en vanlig fil"));
    case P::NoFolder:
      return PickText(QStringLiteral("the folder does not exist"),
                      QStringLiteral("mappen finns inte"));
    case P::NotWritable:
      return PickText(QStringLiteral("the folder cannot be written to"),
                      QStringLiteral("det går inte att skriva i mappen"));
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
  return FillFormat(PickText(QStringLiteral("The picture cannot be stored as %s: %s"),
                             QStringLiteral("Bilden kan inte sparas som %s: %s")),
                    {Printable(path), ProblemText(problem)});
}

CaptureTimeout ReadCaptureTimeout(const QString& list) {
  const QString key = QStringLiteral("Timeout");
  if (!HasKey(key, list)) return {};
  const QString value = GetValue(key, list);
  bool ok = false;
  const double seconds = value.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(seconds) || seconds <= 0) {
    return {
        std::nullopt,
        FillFormat(PickText(QStringLiteral("Timeout must be a positive number of seconds: %s"),
                            QStringLiteral("Timeout måste vara ett positivt antal sekunder: %s")),
                   value)};
  }
  // A timer takes at most INT_MAX milliseconds (about 24 days).
  const double ms = std::ceil(seconds * 1000);
  return {ms >= double(INT_MAX) ? INT_MAX : int(ms), {}};
}

QString CaptureTimedOutText(int milliseconds) {
  return FillFormat(PickText(QStringLiteral("The capture timed out after %s seconds"),
                             QStringLiteral("Tagningen avbröts efter %s sekunder")),
                    QString::number(milliseconds / 1000.0));
}

std::optional<QString> UnattendedRefusal(const UnattendedCapture& capture) {
  if (!isUnattended()) return std::nullopt;
  if (capture.settingsOnly) {
    return PickText(
        QStringLiteral("The settings dialog needs a person, and nobody is there (no display, or "
                       "VXPLUGIN_UNATTENDED=1): give the settings with command 4, or show the "
                       "dialog on a display"),
        QStringLiteral(
            "Inställningsdialogen behöver en person, och ingen finns där (ingen skärm, "
            "eller VXPLUGIN_UNATTENDED=1): ge inställningarna med kommando 4, eller visa "
            "dialogen på en skärm"));
  }
  if (capture.autoRelease || capture.hasTimeout) return std::nullopt;
  const QString value = capture.autoValue.value_or(QString());
  if (capture.autoValue && value != QLatin1String("0")) {
    return FillFormat(
        PickText(QStringLiteral("Auto must be 1 to take the picture without a person: %s"),
                 QStringLiteral("Auto måste vara 1 för att ta bilden utan en person: %s")),
        value);
  }
  return PickText(
      QStringLiteral("Nobody is there to take the picture (no display, or VXPLUGIN_UNATTENDED=1): "
                     "pass Auto=1 to take it on the first live-view frame, Timeout=SECONDS to "
                     "wait that long, or show the dialog on a display"),
      QStringLiteral(
          "Ingen finns där för att ta bilden (ingen skärm, eller VXPLUGIN_UNATTENDED=1): "
          "ange Auto=1 för att ta den på första livebilden, Timeout=SEKUNDER för att "
          "vänta så länge, eller visa dialogen på en skärm"));
}

namespace {

QString DisplayFaultText(DisplayFault fault) {
  switch (fault) {
    case DisplayFault::BadName:
      return PickText(QStringLiteral("it is not the name of a display"),
                      QStringLiteral("det är inte namnet på en skärm"));
    case DisplayFault::NoScreen:
      return PickText(QStringLiteral("the X server has no such screen"),
                      QStringLiteral("X-servern har ingen sådan skärm"));
    case DisplayFault::NoServer:
    case DisplayFault::None:
      break;
  }
  return PickText(QStringLiteral("no X server answers there, or it refused the connection"),
                  QStringLiteral("ingen X-server svarar där, eller så vägrade den anslutningen"));
}

}  // namespace

QString AppObjectProblemText(const AppObjectStatus& status) {
  switch (status.problem) {
    case AppObjectProblem::HostCoreApplication:
      return PickText(
          QStringLiteral("The plug-in's windows need a QApplication, and the host made a "
                         "QCoreApplication, which cannot show windows: make a QApplication, or "
                         "none and the plug-in makes its own"),
          QStringLiteral("Insticksprogrammets fönster behöver en QApplication, och värdprogrammet "
                         "skapade en QCoreApplication, som inte kan visa fönster: skapa en "
                         "QApplication, eller ingen så skapar insticksprogrammet en egen"));
    case AppObjectProblem::OtherThread:
      return PickText(
          QStringLiteral("Dll_ParamsW was called on a thread other than the one of the application "
                         "object, where the plug-in's windows live: call it on that thread"),
          QStringLiteral("Dll_ParamsW anropades i en annan tråd än programobjektets, där "
                         "insticksprogrammets fönster finns: anropa den i den tråden"));
    case AppObjectProblem::DisplayUnavailable:
      return FillFormat(
          PickText(QStringLiteral("The display %s cannot be opened: %s. Name a running X server in "
                                  "DISPLAY, or take the picture without windows: no DISPLAY, or "
                                  "VXPLUGIN_UNATTENDED=1"),
                   QStringLiteral("Skärmen %s kan inte öppnas: %s. Ange en X-server som kör i "
                                  "DISPLAY, eller ta bilden utan fönster: ingen DISPLAY, eller "
                                  "VXPLUGIN_UNATTENDED=1")),
          {status.display, DisplayFaultText(status.fault)});
    case AppObjectProblem::None:
      break;
  }
  return {};
}

}  // namespace vx
