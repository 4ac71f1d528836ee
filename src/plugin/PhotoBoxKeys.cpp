/*
 * Translates between the host's key list and the photo box structures, in both directions. On the
 * way in, Aspect decides everything: without it the other keys are not read, and an unusable one
 * returns at once with an error text. On the way out, only the parts the outcome holds are added
 * to the answer.
 */
#include "plugin/PhotoBoxKeys.h"

#include <cmath>

#include "capture/TextFormat.h"
#include "imaging/PhotoFrame.h"
#include "plugin/PickText.h"
#include "util/BilingualTexts.h"
#include "util/lumutils.h"

namespace vx {

namespace {

// A positive, finite decimal number; nothing otherwise.
std::optional<double> PositiveNumber(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

// W:H as a width / height within the shapes a photo box may have.
std::optional<double> ParseAspect(const QString& value) {
  const QStringList parts = value.split(u':');
  // "35:45" gives 35 / 45, about 0.78, which then has to pass the bounds below; "35" and "35:45:1"
  // are refused here.
  if (parts.size() != 2) return std::nullopt;
  const auto width = PositiveNumber(parts[0]);
  const auto height = PositiveNumber(parts[1]);
  if (!width || !height) return std::nullopt;
  const double aspect = *width / *height;
  if (aspect < kMinPhotoAspect || aspect > kMaxPhotoAspect) return std::nullopt;
  return aspect;
}

QString RectText(const QRect& r) {
  return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

PhotoBoxRequest ReadPhotoBoxKeys(const QString& list) {
  const QString key = QStringLiteral("Aspect");
  if (!HasKey(key, list)) return {};
  const QString value = GetValue(key, list);
  PhotoBoxRequest request;
  request.options.aspect = ParseAspect(value);
  if (!request.options.aspect) {
    request.error = FillFormat(PickText(texts::kAspectNotValid), value);
    return request;
  }
  const QString guide = QStringLiteral("Guide");
  // Guide is on unless the list names it with a false value; Crop and Face have to be asked for.
  request.options.guide = !HasKey(guide, list) || GetBoolValue(guide, list);
  request.options.crop = GetBoolValue(QStringLiteral("Crop"), list);
  request.options.face = GetBoolValue(QStringLiteral("Face"), list);
  return request;
}

QString AddPhotoBoxAnswer(const PhotoBoxOutcome& outcome, const QString& answer) {
  QString text = answer;
  if (!outcome.frame.isEmpty())
    text = SetValue(QStringLiteral("Frame"), RectText(outcome.frame), text);
  if (outcome.cut) text = SetValue(QStringLiteral("Crop"), RectText(*outcome.cut), text);
  // The optional has three states: no value leaves the key out, while false is reported as "0".
  if (outcome.face)
    text = SetValue(QStringLiteral("Face"),
                    *outcome.face ? QStringLiteral("1") : QStringLiteral("0"), text);
  return text;
}

}  // namespace vx
