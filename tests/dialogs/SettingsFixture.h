#pragma once

// The capture dialog fixture of the settings tests, with the vendor folder
// on PATH.
#include "DialogFixture.h"
#include "SettingsDriver.h"

namespace vxtest {

// The capture dialog against the stand-in, connected and in remote mode.
class SettingsFixture : public DialogFixture {
 protected:
  void SetUp() override {
    PutVendorFolderOnPath();
    DialogFixture::SetUp();
  }
  void OpenRemote(bool probe) {
    ASSERT_TRUE(dialog->Controller().Connect()) << dialog->State().lastError.toStdString();
    ASSERT_TRUE(dialog->Controller().OpenRemote(probe)) << dialog->State().lastError.toStdString();
  }
};

}  // namespace vxtest
