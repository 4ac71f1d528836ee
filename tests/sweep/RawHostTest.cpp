// A host hands the export a picture name no file can carry: one with a NUL
// (everything after it would be lost on the way to the file system) or a lone
// surrogate (no UTF-8 for it). The capture must refuse it, naming the path
// and the reason, and touch no file.
#include <QRegularExpression>

#include "CaptureFindings.h"
#include "gtest/gtest.h"

namespace {

using namespace sweep;

// The text names the path (the parts on either side of the bad character)
// and says more than the path: a reason.
bool namesPathAndReason(const QString& text, const QString& before, const QString& after) {
  const qsizetype start = text.indexOf(before);
  const qsizetype end = start < 0 ? -1 : text.indexOf(after, start + before.size());
  if (end < 0) return false;
  const QString rest = text.left(start) + u' ' + text.mid(end + after.size());
  return rest.contains(QRegularExpression(QStringLiteral(R"(\p{L}{3,})")));
}

TEST(RawHost, PictureNameNoFileCanCarryIsRefusedAndNoFileIsTouched) {
  struct Case {
    QString what;
    QString before;  // the name up to the bad character
    QChar bad;
    QString after;
  };
  const Case cases[] = {
      {"a NUL", kPictureName, QChar(u'\0'), ".evil"},
      {"a lone surrogate", "q", QChar(char16_t(0xD800)), ".jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("a picture name with " + c.what.toStdString());
    const CaptureOutcome run = runCapture({c.before + c.bad + c.after, std::nullopt});
    for (const Finding& f : captureFindings(run)) ADD_FAILURE() << f.text().toStdString();
    EXPECT_EQ(run.result, -1) << "answered with " << run.text.toStdString();
    if (run.result == -1) {
      EXPECT_TRUE(namesPathAndReason(run.text, run.pictureFolder() + u'/' + c.before, c.after))
          << "the error text names not both the path and the reason: " << run.text.toStdString();
    }
    EXPECT_TRUE(run.picture == oldPictureBytes())
        << "the host's " << kPictureName.toStdString() << " was "
        << (run.picture ? "overwritten with " + std::to_string(run.picture->size()) + " bytes"
                        : std::string("removed"));
  }
}

}  // namespace
