#pragma once

// What a headless capture must leave, whatever failed on the way: an answer
// (0 with a complete picture at the path, or -1 with a reason) within the
// bound, the old picture intact unless a complete one replaced it, no stray
// files, no window and no SDK object left.
#include <QByteArray>
#include <QList>

#include "CaptureRun.h"
#include "Finding.h"

namespace sweep {

// SOI to EOI, and the whole picture decodes.
bool isCompleteJpeg(const QByteArray& bytes);

// Empty when the run left all as it should.
QList<Finding> captureFindings(const CaptureOutcome& run);

}  // namespace sweep
