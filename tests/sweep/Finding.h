#pragma once

#include <QString>

namespace sweep {

// One thing wrong with a run: what (the same words for every run it hits, so
// runs can be grouped by it) and the details of this run.
struct Finding {
  QString what;
  QString detail;
  QString text() const { return detail.isEmpty() ? what : what + QStringLiteral(": ") + detail; }
};

}  // namespace sweep
