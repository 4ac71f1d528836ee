/*
 * Keeps a text in a Qt document and paints it, either as a widget over an optional picture or into
 * the bitmap of a layout image. LoadRichText normalises the line ends and tries RTF first, and
 * DrawRichText lays the document out for the target's resolution at each call.
 * RenderRichTextObject drives both on a temporary widget that is never shown.
 */
#include "layout/TransparentRichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextOption>

#include "imaging/Bitmaps.h"
#include "layout/LayoutImage.h"
#include "layout/LayoutPanel.h"
#include "layout/LayoutReader.h"
#include "layout/RtfReader.h"

namespace vx {
namespace {

constexpr int kTabStopPixels = 48;  // half an inch at 96 dpi

QString prepareRichText(QString text) {
  text.replace(QStringLiteral("[TAB]"), QStringLiteral("\t"));
  // Done before the CR LF step, so U+00FF followed by LF also ends as a single CR.
  text.replace(QChar(0xFF), QLatin1Char('\r'));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  return text;
}

}  // namespace

TTransparentRichEdit::TTransparentRichEdit(QWidget* owner) : QWidget(owner) {
  document_.setDocumentMargin(0);
  QTextOption option = document_.defaultTextOption();
  option.setTabStopDistance(kTabStopPixels);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document_.setDefaultTextOption(option);
}

void TTransparentRichEdit::SetBackground(const QImage& picture) {
  FBackground = picture;
  update();
}

void TTransparentRichEdit::LoadRichText(const QString& text) {
  const QString prepared = prepareRichText(text);
  rich_ = ReadRtf(prepared, document_);
  // Also taken for RTF nested too deeply, whose source then shows as plain text.
  if (!rich_) {
    QString plain = prepared;
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    document_.setPlainText(plain);
  }
}

void TTransparentRichEdit::DrawRichText(QPainter& canvas, int dpi) {
  if (dpi <= 0 || !canvas.isActive()) return;
  const double deviceDpi = canvas.device() ? canvas.device()->logicalDpiX() : 96;
  // Turns control pixels into device units: at dpi 96, a width of 200 on a 300 dpi device becomes
  // 200 * 300 / 96 = 625.
  const double scale = deviceDpi / dpi;
  const QRectF box(geometry().left() * scale, geometry().top() * scale, width() * scale,
                   height() * scale);
  document_.setTextWidth(box.width());
  canvas.save();
  canvas.setBackgroundMode(Qt::TransparentMode);
  canvas.translate(box.topLeft());
  // Intersecting keeps a clip the caller has already set.
  canvas.setClipRect(QRectF(0, 0, box.width(), box.height()), Qt::IntersectClip);
  QAbstractTextDocumentLayout::PaintContext context;
  // Used for plain text, which has no colour of its own; RTF runs carry theirs.
  context.palette.setColor(QPalette::Text, Qt::black);
  context.clip = QRectF(0, 0, box.width(), box.height());
  document_.documentLayout()->draw(&canvas, context);
  canvas.restore();
}

void TTransparentRichEdit::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!FBackground.isNull()) painter.drawImage(0, 0, FBackground);
  DrawRichText(painter, logicalDpiX());
}

bool RenderRichTextObject(LayoutImage& image) {
  const QSize size = image.size();
  if (!FitsBitmapLimit(size)) return false;
  TTransparentRichEdit edit;
  edit.resize(size);
  edit.LoadRichText(GetRecordValue(QStringLiteral("dat"), controlRecord(&image)));
  QImage text(size, QImage::Format_RGB888);
  text.fill(QColor::fromRgb(kRichTextBackground));
  {
    QPainter painter(&text);
    edit.DrawRichText(painter, 96);
  }
  QImage framed(size, QImage::Format_RGB888);
  framed.fill(QColor::fromRgb(kRichTextBackground));
  {
    QPainter painter(&framed);
    // The copy has the full size, so its last 3 columns and rows fall outside the image.
    painter.drawImage(3, 3, text);
    painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1));
    painter.setBrush(Qt::NoBrush);
    // One less each way puts the one-pixel outline on the outermost pixels.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
  }
  image.picture().setBitmap(framed);
  image.picture().transparentColor = kRichTextBackground;
  image.setTransparent(true);
  image.pictureChanged();
  return true;
}

}  // namespace vx
