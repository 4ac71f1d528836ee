#pragma once

// One headless capture by a host process in an environment of its own: a
// fresh home, settings store, runtime and temporary folder, an old picture
// where the capture is to store its picture, and the stand-in camera with at
// most one fault.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace sweep {

// How long a capture may take before it counts as hung and is killed.
inline constexpr int kCaptureBoundMs = 20000;

// The name of the picture file the host asks for; it exists before the run.
inline const QString kPictureName = QStringLiteral("p.jpg");

// What is in that file before the run.
QByteArray oldPictureBytes();

// The occurrence-th call of an export (counted among that export's calls
// from 1) answers result and has no effect.
struct Fault {
  QString exportName;
  int occurrence = 0;
  quint32 result = 0;
  QString label() const { return exportName + u'#' + QString::number(occurrence); }
  QString resultText() const {
    return QStringLiteral("0x") + QString::number(result, 16).toUpper().rightJustified(2, u'0');
  }
};

struct CaptureRequest {
  QString fileName = kPictureName;  // may hold characters no file name can
  std::optional<Fault> fault;
};

struct CaptureOutcome {
  QString setupError;     // why the run could not be made; empty when it was
  QString requestedPath;  // the picture path the capture text named
  QString picturePath;    // the old picture's path
  bool finished = false;  // the host ended within the bound
  bool crashed = false;
  int exitCode = 0;
  QString errorOutput;        // the host's standard error
  std::optional<int> result;  // what Dll_ParamsW returned
  QString text;               // the text it handed back
  int visibleWindows = -1;
  qint64 elapsedMs = 0;
  std::optional<QByteArray> picture;  // what is at picturePath after the run; none: it is gone
  QStringList strayFiles;  // anything but that file in its folder, files in the temporary folders
  QString journal;         // the stand-in's journal of the run
  QString pictureFolder() const { return picturePath.left(picturePath.lastIndexOf(u'/')); }
};

// Runs the capture (command 1 with "File=<folder>/<fileName>\tAuto=1") and
// reports what it left. Blocks; safe to call from several threads at once.
CaptureOutcome runCapture(const CaptureRequest& request);

}  // namespace sweep
