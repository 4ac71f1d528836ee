#pragma once

// Pictures of layouts: loading embedded and file pictures into image
// controls, and the search of picture paths relative to the host folder.
// Layout paths use backslashes (Windows hosts write them); forward slashes
// are accepted alike, and the results are local paths. A path that starts
// with one "/" is this machine's absolute path and is kept.

#include <QString>

namespace vx {

class LayoutImage;

// The host folder the searches start from, with a trailing separator.
QString LayoutHostFolder();
// Tests: replaces the host folder (empty restores the real one).
void SetLayoutHostFolder(const QString& folder);

QString ResolveImagePath(const QString& path);
QString ResolveLayoutPath(const QString& path);
// The first existing candidate of the path; empty when none exists.
QString FindLayoutImage(const QString& path);

// The current embedded file (see LayoutStore) as the picture named name.
void LoadEmbeddedPicture(LayoutImage& image, const QString& name);
// A picture file; a missing file leaves the image as it is.
void LoadPictureFile(LayoutImage& image, const QString& path);
// Redraws a metafile picture for the box of its angle, then turns it.
void ReloadRotatedMetafile(LayoutImage& image);

}  // namespace vx
