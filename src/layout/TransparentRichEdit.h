#pragma once

// TTransparentRichEdit: rich text (RTF, or plain text when the text is not
// RTF) over a transparent or picture background, drawn into any painter at a
// chosen resolution.

#include <QImage>
#include <QTextDocument>
#include <QWidget>

namespace vx {

class LayoutImage;

class TTransparentRichEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TTransparentRichEdit(QWidget* owner = nullptr);

  const QImage& Background() const { return FBackground; }
  void SetBackground(const QImage& picture);

  // "[TAB]" becomes TAB, U+00FF and CR LF become CR; RTF is read as
  // formatted text, anything else as plain text.
  void LoadRichText(const QString& text);
  bool isRichText() const { return rich_; }
  const QTextDocument& document() const { return document_; }

  // Renders all text into canvas, the control's box taken at dpi dots per
  // inch, without painting a background.
  void DrawRichText(QPainter& canvas, int dpi);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage FBackground;
  QTextDocument document_;
  bool rich_ = false;
};

// Fill and transparent colour of a rendered rich-text picture.
inline constexpr QRgb kRichTextBackground = 0xFFFEFEFE;

// Renders the rich text of the image's record (dat) into its picture: text
// moved 3 pixels right and down inside a silver frame, transparent elsewhere.
// False (picture untouched) when nothing could be rendered.
bool RenderRichTextObject(LayoutImage& image);

}  // namespace vx
