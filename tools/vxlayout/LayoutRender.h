#pragma once

// The work of vxlayout: a layout file built on a panel, data applied, the
// panel drawn into a picture.

#include <QImage>
#include <QString>

namespace vxlayout {

struct RenderResult {
  QImage picture;  // null on failure
  QString error;   // why, on failure
};

// The panel's zoom of a layout drawn as the host shows it.
inline constexpr int kDefaultZoom = 100;

// Builds the layout at path on an unshown panel at zoom percent, applies the
// data list (Name=Value entries separated by TAB; empty for none) and draws
// the panel over white. Fails when an object refuses the data (a barcode with
// an angle that is not a number, say).
RenderResult RenderLayout(const QString& path, const QString& data, int zoom = kDefaultZoom);

}  // namespace vxlayout
