// What the ptp2 driver takes from the process around it: the translation of its
// texts and the user's ~/.gphoto/settings. The library compares the driver's
// texts with its own tables, so they stay English whatever the locale; and the
// driver's store of the capture target is put back as the user had it.
#pragma once

namespace gp2 {

// Before the first libgphoto2 call: the driver's catalogues are looked up in a
// folder that has none (the library's own), so every text stays untranslated.
void keepDriverTextsEnglish();

// Remembers the capture target line of ~/.gphoto/settings (or that there was
// none) the first time it is called; restoreDriverSettings() puts that line
// back after the driver wrote its own. The driver keeps its copy in memory, so
// the session goes on with the target the library chose. Everything else the
// driver stores there stays: the ptpip host GUID a Wi-Fi body is paired with.
void rememberDriverSettings();
void restoreDriverSettings();

}  // namespace gp2
