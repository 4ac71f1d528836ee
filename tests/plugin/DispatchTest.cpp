/*
 * Sends command numbers and texts straight to DispatchCommand and checks the return value, the
 * rewritten text and what stays in pluginState(). The text is both input and output, so a test
 * sets it anew when the previous answer must not leak into the next call. Several commands work in
 * pairs through the shared state: 4 stores the settings that 3 returns, and 5 fills the
 * translations that 9 releases. Command 98 also prepares the vendor folder and changes PATH.
 */
#include <QDir>
#include <QTemporaryDir>

#include "PluginTestSupport.h"
#include "platform/Folders.h"
#include "plugin/DispatchCommand.h"
#include "plugin/PickText.h"

using namespace vx;

namespace {

using plugintest::PluginStateTest;

class PluginDispatch : public PluginStateTest {};

struct TextCase {
  int command;
  QString in;
  QString out;
};

TEST_F(PluginDispatch, DataCommandsRewriteTheText) {
  // Numbers without a task, such as 12345, still return 0 and leave the text alone.
  const TextCase cases[] = {
      {99, "abc", "abc hopp"},
      {99, "", " hopp"},
      {7, "xyz", "xyz"},
      {0, "a=1\t", "a=1\t"},
      {-1, "", ""},
      {12345, "File=x", "File=x"},
      {3, "ignored", ""},  // nothing held yet
      {5, "Kamera=Camera", "Kamera=Camera"},
      {6, "CanSettings=0", "CanSettings=0"},
      {9, "keep", "keep"},
  };
  for (const TextCase& c : cases) {
    QString text = c.in;
    EXPECT_EQ(DispatchCommand(c.command, text), 0) << c.command;
    EXPECT_EQ(text, c.out) << c.command << " " << c.in.toStdString();
  }
}

TEST_F(PluginDispatch, SetThenGetCameraSettingsGivesTheSameString) {
  const QString settings = "Quality=Fine\tISO=400\tDelay=3\t";
  QString text = settings;
  EXPECT_EQ(DispatchCommand(4, text), 0);
  EXPECT_EQ(text, settings);
  EXPECT_TRUE(pluginState().hostSettings);
  // A different text goes in, so the settings that come back can only be the stored ones.
  text = "anything";
  EXPECT_EQ(DispatchCommand(3, text), 0);
  EXPECT_EQ(text, settings);
  // An empty string is taken unchecked too, and the host flag stays.
  text.clear();
  DispatchCommand(4, text);
  // The assignment yields text itself, so the command overwrites the "x" in that same variable.
  DispatchCommand(3, text = "x");
  EXPECT_EQ(text, "");
  EXPECT_TRUE(pluginState().hostSettings);
}

TEST_F(PluginDispatch, PermissionsAreDeniedOnlyByZero) {
  struct Case {
    QString text;
    bool canSettings;
    bool canFocus;
  };
  // Keys match whole and in either case, but only the exact value "0" denies: "00", " 0" and "no"
  // all leave the permission granted.
  const Case cases[] = {
      {"CanSettings=0", false, true},
      {"CanSettings=no", true, true},
      {"", true, true},
      {"cansettings=0\tCANFOCUS=0\t", false, false},
      {"CanFocus=0", true, false},
      {"CanSettings=00\tCanFocus= 0", true, true},
      {"XCanSettings=0", true, true},
  };
  for (const Case& c : cases) {
    // Both flags start at the opposite of the expected value, which proves that the command sets
    // them even when the text names neither.
    pluginState().canSettings = !c.canSettings;
    pluginState().canFocus = !c.canFocus;
    QString text = c.text;
    EXPECT_EQ(DispatchCommand(6, text), 0);
    EXPECT_EQ(pluginState().canSettings, c.canSettings) << c.text.toStdString();
    EXPECT_EQ(pluginState().canFocus, c.canFocus) << c.text.toStdString();
  }
}

TEST_F(PluginDispatch, TranslationsAreSetRefilledAndReleased) {
  // Mixes the three line endings. "\r\n" counts as one break and the last one adds no empty entry,
  // so four strings result.
  QString text = "Could not save settings.=Settings not saved\r\nA=first\nB=second\rC=third\r\n";
  DispatchCommand(5, text);
  ASSERT_TRUE(pluginState().translations);
  EXPECT_EQ(*pluginState().translations, QStringList({"Could not save settings.=Settings not saved",
                                                      "A=first", "B=second", "C=third"}));
  EXPECT_EQ(PickText("Could not save settings.", "Kunde inte spara inställningar."),
            "Settings not saved");

  text = "D=fourth";
  DispatchCommand(5, text);
  EXPECT_EQ(*pluginState().translations, QStringList({"D=fourth"}));
  EXPECT_EQ(PickText("A", "sv"), "sv");

  // Command 9 without a dialog only removes the translations.
  text = "";
  EXPECT_EQ(DispatchCommand(9, text), 0);
  EXPECT_FALSE(pluginState().translations);
  EXPECT_EQ(PickText("D", "sv"), "sv");

  // An empty text still creates a list with no entries, unlike command 9, which leaves no list.
  text = "";
  DispatchCommand(5, text);
  ASSERT_TRUE(pluginState().translations);
  EXPECT_TRUE(pluginState().translations->isEmpty());
}

class PluginVersionCommand : public PluginStateTest {
 protected:
  void SetUp() override {
    PluginStateTest::SetUp();
    ASSERT_TRUE(module_.isValid());
    // An empty PATH, so no vendor library elsewhere on the system is found.
    vx::setPathVariable("");
  }
  void addVendorLibrary() {
    ASSERT_TRUE(QDir(module_.path()).mkdir("Canon_EOS_SDK_redist"));
    // Each number packs two version parts, the first in the upper 16 bits: 2 and 14, then 0 and 3,
    // read back as 2.14.0.3.
    plugintest::writeVersionedFile(module_.filePath("Canon_EOS_SDK_redist/EDSDK.DLL"), 2 << 16 | 14,
                                   0 << 16 | 3);
  }

  // Must be declared before folder_, whose initializer reads its path; members are built in
  // declaration order.
  QTemporaryDir module_;
  vx::ScopedModuleFolder folder_{module_.path()};
};

TEST_F(PluginVersionCommand, ReportsAllThreeVersionsWithTheVendorLibrary) {
  addVendorLibrary();
  QString text;
  EXPECT_EQ(DispatchCommand(98, text), 0);
  EXPECT_EQ(text, "Version=2.04\tSDKVersion=2.14.0.3\tCamRemoteVersion=7.4\t");
  EXPECT_TRUE(pluginState().sdkFolderReady);
  EXPECT_TRUE(vx::pathVariable().startsWith(module_.path() + "/Canon_EOS_SDK_redist"));
}

TEST_F(PluginVersionCommand, LeavesOutTheSdkVersionWithoutTheVendorLibrary) {
  QString text = "SDKVersion=old\tOther=1\t";
  EXPECT_EQ(DispatchCommand(98, text), 0);
  // The host's old SDKVersion entry is removed rather than kept, since no library is there to
  // confirm it.
  EXPECT_EQ(text, "Other=1\tVersion=2.04\tCamRemoteVersion=7.4\t");
}

TEST_F(PluginVersionCommand, ReplacesEntriesInPlaceWhateverTheirCase) {
  addVendorLibrary();
  QString text = "a=1\tversion=1\tcamremoteversion=x\tb=2";
  DispatchCommand(98, text);
  // Existing entries keep their place but take the plugin's spelling of the key. SDKVersion was
  // not there, so it is added at the end, after a tab that closes "b=2".
  EXPECT_EQ(text, "a=1\tVersion=2.04\tCamRemoteVersion=7.4\tb=2\tSDKVersion=2.14.0.3\t");
}

TEST_F(PluginVersionCommand, CamRemoteVersionUsesAPointInAnyLocale) {
  const QLocale old;
  // Swedish writes decimals with a comma, so locale-aware formatting would give "7,4". The default
  // locale is process-wide and is put back before the check.
  QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
  QString text;
  DispatchCommand(98, text);
  QLocale::setDefault(old);
  EXPECT_TRUE(text.contains("CamRemoteVersion=7.4\t")) << text.toStdString();
}

TEST_F(PluginVersionCommand, PreparesTheVendorFolderOnlyOnce) {
  addVendorLibrary();
  QString text;
  DispatchCommand(98, text);
  const QString pathAfterFirst = vx::pathVariable();
  DispatchCommand(98, text);
  EXPECT_EQ(vx::pathVariable(), pathAfterFirst);
  EXPECT_EQ(pathAfterFirst.count("Canon_EOS_SDK_redist"), 1);
}

}  // namespace
