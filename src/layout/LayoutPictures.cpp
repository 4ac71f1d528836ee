/*
 * Turns the paths written in layouts into local file paths, searches for picture files and loads
 * them into image controls. Paths are compared in backslash form and handed out with forward
 * slashes. Relative ones hang on the host folder, which SetLayoutHostFolder can override. Picture
 * bytes come from a file or from the layout store's current embedded file, and the name's
 * extension picks the way they are loaded.
 */
#include "layout/LayoutPictures.h"

#include <QFileInfo>

#include "imaging/ImageFiles.h"
#include "imaging/JpegCodec.h"
#include "layout/LayoutImage.h"
#include "layout/LayoutPanel.h"
#include "layout/LayoutReader.h"
#include "platform/Folders.h"
#include "platform/MessageBoxService.h"

namespace vx {
namespace {

QString gHostFolderOverride;

const QString kBackslash = QStringLiteral("\\");

QString windowsForm(QString path) { return path.replace(QLatin1Char('/'), QLatin1Char('\\')); }
QString localForm(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

QString extensionOf(const QString& name) { return QFileInfo(localForm(name)).suffix().toLower(); }

bool isMetafileName(const QString& name) {
  const QString extension = extensionOf(name);
  return extension == QLatin1String("wmf") || extension == QLatin1String("emf");
}

// The folder above folder (both with a trailing separator).
QString parentFolder(const QString& folder) {
  // "/a/b/" is trimmed to "/a/b" and cut after its last slash to "/a/". The root stays "/", so
  // climbing too far stops there.
  QString trimmed = folder;
  while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
  const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? folder : trimmed.left(slash + 1);
}

void showOpenFailure(const QString& name) {
  messageBoxes().show({QStringLiteral("Failed to open ") + name, QString(), MbOk});
}

int integerOr(const QString& text, int fallback) {
  int value = fallback;
  return TryLayoutInt(text, value) ? value : fallback;
}

// A path of this machine's own form ("/folder/file"), kept as it is; host
// paths relative to the host folder start with a backslash.
bool isLocalAbsolute(const QString& path) {
  return path.startsWith(QLatin1Char('/')) && !path.startsWith(QStringLiteral("//"));
}

}  // namespace

QString LayoutHostFolder() {
  return gHostFolderOverride.isEmpty() ? hostFolder() : gHostFolderOverride;
}

void SetLayoutHostFolder(const QString& folder) {
  gHostFolderOverride = folder;
  // Callers append names directly to the host folder, so it must end with a slash. An empty folder
  // removes the override.
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) gHostFolderOverride += '/';
}

QString ResolveImagePath(const QString& path) {
  if (isLocalAbsolute(path)) return path;
  const QString p = windowsForm(path);
  // The double backslash of a network path must be tested before the single one, which would match
  // it too. With the host folder "/opt/app/", "\logo\a.bmp" becomes "/opt/app/logo/a.bmp".
  if (p.startsWith(QStringLiteral("\\\\"))) return localForm(p);
  if (p.startsWith(kBackslash)) return LayoutHostFolder() + localForm(p.mid(1));
  if (p.startsWith(QStringLiteral(".."))) return LayoutHostFolder() + localForm(p.mid(2));
  return localForm(p);
}

// Each leading "..\" climbs one folder from the host folder: with "/opt/app/", "..\a.bmp" becomes
// "/opt/a.bmp". ResolveImagePath differs, as it takes a leading ".." as the host folder itself.
QString ResolveLayoutPath(const QString& path) {
  if (isLocalAbsolute(path)) return path;
  QString p = windowsForm(path);
  if (p.startsWith(QStringLiteral("..\\"))) {
    QString folder = LayoutHostFolder();
    while (p.startsWith(QStringLiteral("..\\"))) {
      p = p.mid(3);
      folder = parentFolder(folder);
    }
    if (p.startsWith(kBackslash)) p = p.mid(1);
    return folder + localForm(p);
  }
  return ResolveImagePath(path);
}

// Tries the path as given, then the resolved path, then dblogo, logo and the host folder itself.
// The first existing file wins, and an empty result means none was found.
QString FindLayoutImage(const QString& path) {
  if (QFileInfo::exists(localForm(path))) return localForm(path);
  const QString p = ResolveLayoutPath(path);
  const QString host = LayoutHostFolder();
  const QStringList bases = {p, host + QStringLiteral("dblogo/") + p,
                             host + QStringLiteral("logo/") + p, host + p};
  // A name with a suffix is tried only as it stands. Without one, each folder is tried with all
  // the extensions before the next folder, so a .bmp in dblogo wins over a .jpg in logo.
  const bool hasExtension = !QFileInfo(p).suffix().isEmpty();
  static const QStringList extensions = {".jpg", ".jpeg", ".bmp", ".wmf", ".emf"};
  for (const QString& base : bases) {
    if (hasExtension) {
      if (QFileInfo::exists(base)) return base;
      continue;
    }
    for (const QString& extension : extensions)
      if (QFileInfo::exists(base + extension)) return base + extension;
  }
  return {};
}

// The caller must have made the wanted file current in the layout store; name only selects the
// decoder and appears in the message. An extension not handled here leaves the control unchanged.
void LoadEmbeddedPicture(LayoutImage& image, const QString& name) {
  const QByteArray& stream = layoutStore().currentEmbeddedFile();
  if (stream.isEmpty()) {
    showOpenFailure(name);
    return;
  }
  const QString extension = extensionOf(name);
  if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) {
    const QImage decoded = decodeJpeg(stream);
    if (!decoded.isNull()) image.setPictureBitmap(decoded);
  } else if (extension == QLatin1String("wmf") || extension == QLatin1String("emf")) {
    if (!LoadFittedMetafile(image, QString(), stream, false)) showOpenFailure(name);
  } else if (extension == QLatin1String("bmp")) {
    const QImage bitmap = DecodePicture(stream, QStringLiteral("bmp"));
    if (bitmap.isNull()) {
      showOpenFailure(name);
    } else {
      image.setPictureBitmap(bitmap);
    }
  }
}

void LoadPictureFile(LayoutImage& image, const QString& path) {
  const QString local = localForm(path);
  if (isMetafileName(path)) {
    if (QFileInfo::exists(local)) LoadFittedMetafile(image, local, {}, false);
    return;
  }
  LoadImageControlFromFile(image, local);
}

// Loads the metafile named by dat again, preferring the embedded copy to the file on disk, and
// then turns it. An ang that is missing or not an integer counts as 0, which skips the turn.
void ReloadRotatedMetafile(LayoutImage& image) {
  const QString record = controlRecord(&image);
  const int angle = integerOr(GetRecordValue(QStringLiteral("ang"), record), 0);
  // Only quarter turns are reported to the fitting; 180 is fitted like an upright picture and
  // turned afterwards.
  const bool rotated = angle == 90 || angle == 270;
  const QString name = GetRecordValue(QStringLiteral("dat"), record);
  // The lookup has to come before currentEmbeddedFile, which is read on the next line as the file
  // just found.
  if (layoutStore().FindEmbeddedFile(name)) {
    LoadFittedMetafile(image, QString(), layoutStore().currentEmbeddedFile(), rotated);
  } else {
    LoadFittedMetafile(image, ResolveImagePath(name), {}, rotated);
  }
  if (angle != 0) TurnImagePicture(angle, image);
}

}  // namespace vx
