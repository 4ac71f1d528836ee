// scripts/install-deps.sh for a user who is not root and has no sudo: it
// installs nothing and says what to run as root. The script runs with a PATH
// of its own, in which `id` answers a user and every package is missing.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ProcessRun.h"

namespace installtest {
namespace {

void writeScript(const QString& file, const QByteArray& body) {
  QFile script(file);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\n" + body + "\n");
  script.close();
  script.setPermissions(script.permissions() | QFile::ExeOwner);
}

TEST(InstallDeps, WithoutRootOrSudoNamesTheCommandToRunAsRoot) {
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  writeScript(bin.filePath("id"), "echo 1000");
  writeScript(bin.filePath("dpkg-query"), "exit 1");
  for (const char* tool : {"bash", "grep"})
    ASSERT_TRUE(QFile::link(QString("/bin/") + tool, bin.filePath(tool))) << tool;
  QProcessEnvironment env;
  env.insert("PATH", bin.path());

  const struct {
    QStringList args;
    const char* named;
    const char* notNamed;
  } cases[] = {
      {{}, "qt6-base-dev", "zbar-tools"},
      {{"--tests"}, "zbar-tools", nullptr},
  };
  for (const auto& c : cases) {
    const ProcessResult script = run(VX_SOURCE_DIR "/scripts/install-deps.sh", c.args, env);
    EXPECT_EQ(script.exitCode, 1) << script.err.toStdString();
    EXPECT_TRUE(script.err.contains("run as root:")) << script.err.toStdString();
    const QString command = script.err.section("\n", -2).trimmed();
    EXPECT_TRUE(command.startsWith("apt-get update && apt-get install -y --no-install-recommends"))
        << command.toStdString();
    EXPECT_TRUE(command.contains(c.named)) << command.toStdString();
    if (c.notNamed) {
      EXPECT_FALSE(command.contains(c.notNamed)) << command.toStdString();
    }
  }
}

}  // namespace
}  // namespace installtest
