// The examples of the README and the reference, run: every indented block whose
// lines start with "$ " is a shell session. Each "$ " line runs in bash (vxhost
// and build/bin/ found as written) and must print exactly the lines below it.
// A block runs on a fresh settings store, without a display, in a folder of
// its own that stands in for /tmp/.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "HostProcess.h"
#include "fixtures/TestPaths.h"
#include "gtest/gtest.h"

namespace {

struct Step {
  QString command;
  QString output;  // each line followed by a newline
};

struct Example {
  int line = 0;  // of its first command, counted from 1
  std::vector<Step> steps;
};

// The shell sessions of a Markdown file.
std::vector<Example> readExamples(const QString& file) {
  QFile in(file);
  EXPECT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text)) << file.toStdString();
  const QStringList lines = QString::fromUtf8(in.readAll()).split('\n');
  std::vector<Example> examples;
  bool inBlock = false;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    if (!line.startsWith(QLatin1String("    "))) {
      inBlock = false;
      continue;
    }
    const QString content = line.mid(4);
    if (content.startsWith(QLatin1String("$ "))) {
      if (!inBlock) examples.push_back({i + 1, {}});
      inBlock = true;
      examples.back().steps.push_back({content.mid(2), {}});
    } else if (inBlock) {
      examples.back().steps.back().output += content + '\n';
    }
  }
  return examples;
}

void runExample(const QString& file, const Example& example) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const QString tmp = work.filePath("tmp");
  ASSERT_TRUE(QDir().mkpath(tmp) && QDir().mkpath(work.filePath("build")));
  ASSERT_TRUE(QFile::link(vxtest::moduleDir(), work.filePath("build/bin")));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name :
       {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VXPLUGIN_UNATTENDED", "VXPLUGIN_LOG",
        "XDG_SESSION_TYPE", "EDSDK_SIM_SCENARIO", "EDSDK_SIM_CONFIG", "EDSDK_SIM_JOURNAL"})
    env.remove(name);
  env.insert("PATH", vxtest::moduleDir() + ":" + env.value("PATH"));
  env.insert("XDG_CONFIG_HOME", work.filePath("config"));
  env.insert("XDG_RUNTIME_DIR", work.filePath("runtime"));
  ASSERT_TRUE(QDir().mkpath(work.filePath("runtime")));
  QFile::setPermissions(work.filePath("runtime"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  vxtest::SuppressLibraryLeaks(env);
  // The block's /tmp/ is the work folder's, in what runs and in what it prints.
  const auto localTmp = [&tmp](QString text) { return text.replace("/tmp/", tmp + "/"); };
  for (const Step& step : example.steps) {
    QProcess shell;
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(work.path());
    shell.start("bash", {"-c", localTmp(step.command)});
    ASSERT_TRUE(shell.waitForFinished(120000)) << step.command.toStdString();
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()).toStdString(),
              localTmp(step.output).toStdString())
        << file.toStdString() << ":" << example.line << ": $ " << step.command.toStdString() << "\n"
        << shell.readAllStandardError().toStdString();
  }
}

TEST(DocExamples, EveryExampleSessionPrintsWhatTheDocumentShows) {
  for (const char* doc : {"README.md", "docs/REFERENCE.md"}) {
    const QString file = QStringLiteral(VX_SOURCE_DIR "/") + doc;
    const std::vector<Example> examples = readExamples(file);
    EXPECT_FALSE(examples.empty()) << doc << " shows no session";
    for (const Example& example : examples) {
      SCOPED_TRACE(QString("%1:%2").arg(doc).arg(example.line).toStdString());
      runExample(file, example);
    }
  }
}

}  // namespace
