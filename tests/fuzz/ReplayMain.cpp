// Runs a fuzz target's entry on stored inputs, without libFuzzer: every file
// named, and every file of every folder named, once each, in name order. A
// crash, a sanitizer report or a broken invariant (the targets abort) fails
// the run; an input that cannot be read fails it too.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Optional, as for libFuzzer: not every target sets up anything.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

QStringList InputsOf(const QString& path) {
  if (!QFileInfo(path).isDir()) return {path};
  QStringList files;
  for (const QFileInfo& entry :
       QDir(path).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
    files << entry.filePath();
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList inputs;
  for (int i = 1; i < argc; ++i) inputs << InputsOf(QString::fromLocal8Bit(argv[i]));
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  if (inputs.isEmpty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 2;
  }
  for (const QString& input : inputs) {
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "cannot read %s\n", qPrintable(input));
      return 2;
    }
    const QByteArray bytes = file.readAll();
    std::printf("%s (%lld bytes)\n", qPrintable(input), static_cast<long long>(bytes.size()));
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                           static_cast<size_t>(bytes.size()));
  }
  std::printf("%lld inputs replayed\n", static_cast<long long>(inputs.size()));
  return 0;
}
