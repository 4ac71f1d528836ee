// Feeds arbitrary bytes to the layout container reader: it must either give
// records and embedded files that lie inside the input, or fail with
// LayoutError; never crash, hang or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "layout/LayoutReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    const vx::LayoutContent content = vx::ParseLayoutContainer(bytes);
    qsizetype embedded = 0;
    for (const auto& file : content.embeddedFiles) embedded += file.second.size();
    if (embedded > bytes.size()) std::abort();
    // Every record is read the way the builder reads it.
    vx::LayoutStore store;
    for (const auto& [name, file] : content.embeddedFiles) store.AddEmbeddedFile(name, file);
    for (const QString& record : content.records) {
      const QString name = vx::GetRecordValue(QStringLiteral("dat"), record);
      if (store.FindEmbeddedFile(name) && store.currentEmbeddedFile().size() > bytes.size())
        std::abort();
      double value = 0;
      vx::TryStrToLayoutFloat(vx::GetRecordValue(QStringLiteral("psz"), record), value);
      try {
        vx::LayoutToPixels(vx::GetRecordValue(QStringLiteral("wid"), record));
      } catch (const vx::LayoutError&) {
      }
      (void)vx::SetRecordValue(QStringLiteral("dsp"), name, record);
    }
  } catch (const vx::LayoutError&) {
  }
  return 0;
}
