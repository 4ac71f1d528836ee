#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

#include "fixtures/RecordingMessageBoxes.h"
#include "gtest/gtest.h"
#include "platform/Environment.h"
#include "platform/MessageBoxService.h"
#include "plugin/PluginState.h"

namespace plugintest {

// Starts every test with a fresh plug-in-wide state and restores PATH.
class PluginStateTest : public ::testing::Test {
 protected:
  void SetUp() override { vx::pluginState() = vx::PluginState{}; }
  void TearDown() override {
    vx::pluginState() = vx::PluginState{};
    vx::setPathVariable(oldPath_);
  }

 private:
  QString oldPath_ = vx::pathVariable();
};

// Records every box and answers it with OK.
using RecordingBoxes = vxtest::RecordingMessageBoxes;

inline void appendLe32(QByteArray& out, quint32 v) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A file with some bytes and a VS_FIXEDFILEINFO record of the given version.
inline void writeVersionedFile(const QString& path, quint32 ms, quint32 ls) {
  QByteArray bytes(
      "\x7f"
      "ELF some code",
      13);
  appendLe32(bytes, 0xFEEF04BD);
  appendLe32(bytes, 0x00010000);
  appendLe32(bytes, ms);
  appendLe32(bytes, ls);
  for (int i = 0; i < 9; ++i) appendLe32(bytes, 0);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace plugintest
