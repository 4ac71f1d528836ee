/*
 * Runs one capture in a separate host process and records what it leaves behind. The inputs are
 * written to a fresh temporary folder, the host is started with an environment that points there,
 * and then the answer, picture, stray files and journal are read back. The temporary folder is
 * deleted when runCapture returns, so whatever a check needs must be copied into the outcome
 * before that. A setup error ends the run early and leaves the remaining fields at their defaults.
 */
#include "CaptureRun.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Utf16File.h"
#include "plugin/HostProcess.h"

namespace sweep {
namespace {

// The stand-in's built-in camera (sdk-sim/README.md), with a short shutter delay.
constexpr char kCamera[] = R"({
  "model": "Canon EOS 5D Mark III", "newProtocol": true, "liveView": true, "shutterDelayMs": 10,
  "card": {"folders": [{"name": "DCIM", "folders": [
    {"name": "100CANON", "files": [
      {"name": "IMG_0001.JPG"}, {"name": "IMG_0002.JPG"}, {"name": "IMG_0003.CR2"}]},
    {"name": "101CANON", "files": [{"name": "IMG_0101.JPG"}]}]}]}
})";

// Without a fault the "faults" array is still written, but empty. With one it holds a single entry
// that names the call, which occurrence of it is meant and the result to give.
QByteArray scenarioText(const std::optional<Fault>& fault) {
  QJsonArray faults;
  if (fault) {
    faults.append(QJsonObject{
        {"call", fault->exportName},
        {"nth", fault->occurrence},
        {"result", fault->resultText()},
    });
  }
  const QJsonObject camera = QJsonDocument::fromJson(kCamera).object();
  return QJsonDocument(QJsonObject{{"cameras", QJsonArray{camera}}, {"faults", faults}}).toJson();
}

// A short write counts as a failure too, not just a file that cannot be opened.
bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file and an empty one look the same to the caller, so existence has to be checked
// separately where it matters.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folders of one run below a fresh temporary folder.
class RunFolder {
 public:
  QString path(const QString& name) const { return dir_.filePath(name); }
  QString pictures() const { return path(QStringLiteral("pictures")); }
  QString picture() const { return pictures() + u'/' + kPictureName; }

  // Makes the folders, the old picture, the scenario and the capture text.
  QString prepare(const CaptureRequest& request) {
    // The returned text is the error; an empty string means that all is in place.
    if (!dir_.isValid()) return QStringLiteral("no temporary folder: ") + dir_.errorString();
    for (const char* sub : {"home", "config", "runtime", "tmp", "pictures"})
      if (!QDir().mkpath(path(sub))) return QStringLiteral("cannot make ") + path(sub);
    // The XDG rules want the runtime folder open to its owner alone, and programs may refuse one
    // that is not.
    if (!QFile::setPermissions(path("runtime"),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
      return QStringLiteral("cannot make ") + path("runtime") + QStringLiteral(" private");
    const QString text = QStringLiteral("File=") + requestedPath(request) + "\tAuto=1";
    if (!writeFile(picture(), oldPictureBytes()) ||
        !writeFile(path("scenario.json"), scenarioText(request.fault)) ||
        !writeUtf16File(path("text"), text))
      return QStringLiteral("cannot write the run's files in ") + dir_.path();
    return QString();
  }

  // The name comes from the request and need not be kPictureName, so the requested file and the
  // old picture can be two different files.
  QString requestedPath(const CaptureRequest& request) const {
    return pictures() + u'/' + request.fileName;
  }

  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a display variable the host cannot pick up the desktop of whoever runs the tests.
    // They are removed, not emptied, as the rest of the system environment is passed on.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "EDSDK_SIM_CONFIG"}) env.remove(name);
    env.insert("VXPLUGIN_UNATTENDED", "1");
    // From here on the usual places for files lead into the run's folder, so the run leaves the
    // user's own folders alone and strayFiles can find what was left.
    env.insert("HOME", path("home"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("XDG_RUNTIME_DIR", path("runtime"));
    env.insert("TMPDIR", path("tmp"));
    env.insert("EDSDK_SIM_SCENARIO", path("scenario.json"));
    env.insert("EDSDK_SIM_JOURNAL", path("journal.txt"));
    vxtest::SuppressLibraryLeaks(env);
    return env;
  }

  // Everything in the picture folder but the host's file, and every file in
  // the temporary folders (the runtime folder is the plug-in's own).
  QStringList strayFiles() const {
    QStringList stray;
    // Hidden and System bring in dot files, sockets and broken links, which a plain listing would
    // leave out. Folders count here as well.
    const auto inPictures =
        QDir(pictures())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : inPictures)
      if (name != kPictureName) stray << name;
    stray << filesBelow("tmp", "$TMPDIR/") << filesBelow("runtime", "$XDG_RUNTIME_DIR/");
    return stray;
  }

 private:
  // Names are shown relative to the folder with shownAs in front, such as "$TMPDIR/a/b", so a
  // finding does not change with the random folder name. Empty folders are not reported.
  QStringList filesBelow(const char* sub, const char* shownAs) const {
    QStringList files;
    const QDir top(path(sub));
    QDirIterator it(top.path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << shownAs + top.relativeFilePath(it.next());
    return files;
  }

  // Deletes the folder with all its content when the object is destroyed.
  QTemporaryDir dir_;
};

// "result=N" and "windows=N" lines of the host.
std::optional<int> printedNumber(const QString& out, const char* key) {
  // With MultilineOption, ^ and $ match at each line, so the key must fill a line with its number:
  // "result=-1" gives -1, while "xresult=1" gives nothing.
  const QRegularExpression line(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(key)),
                                QRegularExpression::MultilineOption);
  const auto m = line.match(out);
  return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
}

// Starts the host and waits for it within the bound; a host past it is killed.
void runHost(const RunFolder& folder, CaptureOutcome& out) {
  QProcess host;
  host.setProcessEnvironment(folder.environment());
  host.setWorkingDirectory(folder.path("home"));
  QElapsedTimer clock;
  clock.start();
  host.start(VX_SWEEP_HOST, {VX_PLUGIN_MODULE, folder.path("text"), folder.path("answer")});
  out.finished = host.waitForFinished(kCaptureBoundMs);
  out.elapsedMs = clock.elapsed();
  // waitForFinished also returns false when the host never started, so this has to be sorted out
  // before false can be taken for a timeout.
  if (host.error() == QProcess::FailedToStart) {
    out.setupError = QStringLiteral("cannot start the host: ") + host.errorString();
    return;
  }
  if (!out.finished) {
    // The second wait lets the killed process end before its output is read and its folder is
    // deleted.
    host.kill();
    host.waitForFinished();
  }
  // A killed host also reports CrashExit, so only one that ended by itself within the bound can
  // count as crashed.
  out.crashed = out.finished && host.exitStatus() == QProcess::CrashExit;
  out.exitCode = host.exitCode();
  out.errorOutput = QString::fromLocal8Bit(host.readAllStandardError());
  const QString printed = QString::fromUtf8(host.readAllStandardOutput());
  out.result = printedNumber(printed, "result");
  // The -1 keeps "no count printed" apart from a true count of 0.
  out.visibleWindows = printedNumber(printed, "windows").value_or(-1);
}

void collectState(const RunFolder& folder, CaptureOutcome& out) {
  out.text = readUtf16File(folder.path("answer")).value_or(QString());
  // The picture stays unset when the file is gone, which tells that case from a file that is there
  // but empty.
  if (QFile::exists(folder.picture())) out.picture = readFile(folder.picture());
  out.strayFiles = folder.strayFiles();
  out.journal = QString::fromUtf8(readFile(folder.path("journal.txt")));
}

}  // namespace

// Used both to write the old picture and to compare it afterwards, so it must give the same bytes
// on each call: 60 bytes 64 times, 3840 in all. They must not form a complete JPEG, or an
// untouched old picture would pass for a new one.
QByteArray oldPictureBytes() {
  return QByteArray("an older picture the host keeps until a new one is complete\n").repeated(64);
}

CaptureOutcome runCapture(const CaptureRequest& request) {
  RunFolder folder;
  CaptureOutcome out;
  out.setupError = folder.prepare(request);
  // Both paths are filled in even when the preparation failed, so the outcome still tells which
  // files were meant.
  out.requestedPath = folder.requestedPath(request);
  out.picturePath = folder.picture();
  if (!out.setupError.isEmpty()) return out;
  runHost(folder, out);
  if (out.setupError.isEmpty()) collectState(folder, out);
  return out;
}

}  // namespace sweep
