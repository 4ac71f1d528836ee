// Applies arbitrary layout data to arbitrary layout controls on offscreen
// panels (parts: the records of the front panel, one per line, those of the
// back panel, a field name, then "name=value" entries): the records are built,
// the entries stored, then the data list is applied, refreshed and one field
// value set, as the plug-in's commands do. Besides not crashing: no caption
// grows beyond what the bounded expansion and the two functions can make of
// it.
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "FuzzText.h"
#include "FuzzWidgets.h"
#include "layout/Garotate.h"
#include "layout/LayoutBuilder.h"
#include "layout/LayoutData.h"
#include "layout/LayoutPanel.h"
#include "layout/LayoutReader.h"

namespace {

using fuzz::Require;

void Build(const QString& records, vx::LayoutPanel& panel) {
  for (const QString& record : records.split(u'\n', Qt::SkipEmptyParts)) {
    try {
      vx::CreateLayoutObject(record, panel);
    } catch (const std::exception&) {
    }
  }
}

void Store(const QStringList& entries) {
  vx::ClearLayoutData();
  for (const QString& entry : entries) {
    const qsizetype eq = entry.indexOf(u'=');
    vx::SetLayoutData(eq < 0 ? entry : entry.left(eq), eq < 0 ? QString() : entry.mid(eq + 1));
  }
}

// A caption is a record's own text, a data value (from the input) cut or
// padded to the bound with CR LF for U+00FF, or a special text within the
// bound that the mod10 and if functions at most doubled each.
void CheckCaptions(const vx::LayoutPanel& panel, qsizetype inputLength) {
  const qsizetype bound = 4 * (vx::kMaxFormattedLength + inputLength);
  for (QWidget* control : panel.ownedControls())
    if (auto* label = qobject_cast<vx::TgaRotateLabel*>(control))
      Require(label->Caption().size() <= bound, "captions stay within the bound");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static char name[] = "fuzz_layout_data_apply";
  fuzz::StartOffscreenWidgets(name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QStringList parts = fuzz::InputParts(data, size, 4);
  vx::layoutStore().reset();
  vx::LayoutPanel front;
  vx::LayoutPanel back;
  Build(parts[0], front);
  Build(parts[1], back);
  Store(parts.mid(3));
  vx::ApplyLayoutData(&front, &back);
  vx::RefreshLayoutData(&front, &back);
  vx::ApplyFieldValue(vx::Lookup(parts[2]), parts[2], &front, &back);
  vx::SetLayoutDataAndRefresh(parts[2], parts[2], &front, nullptr);
  CheckCaptions(front, qsizetype(size));
  CheckCaptions(back, qsizetype(size));
  vx::ClearLayoutData();
  return 0;
}
