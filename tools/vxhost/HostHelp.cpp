/*
 * Holds the fixed texts the tool prints about itself, apart from the code that acts on them. The
 * usage and help texts are string literals, so callers get pointers that stay valid for the whole
 * run and must not be freed; the version text is built anew on each call. Nothing ties the wording
 * to the parser or to the exit codes in main.cpp, so a change to an option, a default or a status
 * there has to be repeated here by hand.
 */
#include "HostHelp.h"

#include <QString>

#include "VxVersion.h"

// Ends with its own line feed. For --help, main() prints one more after it, which makes the blank
// line between the usage and the help. The same text is handed to ToolMessages at startup, before
// any argument has been read.
const char* HostUsageLine() {
  return "usage: vxhost [OPTION ...] [--] COMMAND TEXT [COMMAND TEXT ...]\n"
         "       vxhost --help | --version\n";
}

const char* HostHelpText() {
  // A raw string, so quotes need no escaping and sequences such as \t reach the reader as a
  // backslash and a letter, as they must be typed. The one thing the text cannot contain is a
  // closing parenthesis directly followed by a double quote, which ends the literal. That is used
  // on purpose at the --plugin entry: the literal closes, the macro VX_PLUGIN_FILE_NAME supplies
  // the name, and a new raw string goes on. The compiler joins the three pieces, which works only
  // while the macro expands to a string literal.
  return R"(Loads the camera plug-in and calls its export Dll_ParamsW once per COMMAND
TEXT pair, in one process, in order. Prints one line per call: the result, a
TAB and the text the plug-in handed back. In TEXT and in the output, \\ \t \r
\n stand for backslash, TAB, CR and LF. A TEXT of - is read from standard
input, as it is (no escapes; one final line break left out). Arguments must be
valid UTF-8.

Options (before the first COMMAND; -- ends them; --opt=value as --opt value):
  --plugin FILE      the plug-in to load (default: )" VX_PLUGIN_FILE_NAME R"( of
                     the module folder vxhost lives in)
  --timeout SECONDS  adds Timeout=SECONDS to every capture text without one
  --json             one JSON object per call and line: command, result,
                     text and the text's Name=Value entries as "values"
  -v, --verbose      says on standard error which plug-in is loaded and
                     what each call got and took
  --quiet            prints no call lines and none of Qt's messages; the
                     exit status tells the outcome
  --log FILE         appends vxhost's messages (those of --verbose too) to
                     FILE, with the time
  -h, --help         this text
  --version          vxhost's version and, when the plug-in loads, the
                     plug-in's own (command 98)

Commands:
  1   capture: the capture dialog; the picture is taken with "Ta bild",
      Enter or Auto=1; returns 0 and Fil=PATH, or -1 and the reason
      (without a display: -1 at once unless Auto=1 or Timeout= is given)
  11  capture with automatic release on the first live-view frame
  2   the settings dialog alone; returns 0, or -1 and the reason (without
      a display: -1 at once)
  3   returns the settings string this process holds (empty before the
      first capture or command 4)
  4   sets the settings string TEXT (used by the captures; the store is
      then left alone)
  5   the host's translations: TEXT holds lines English=Translation
  6   permissions: CanSettings=0 hides the settings, CanFocus=0 the focus
  9   frees the capture dialog and the translations
  98  sets Version, SDKVersion (the camera library's file) and
      CamRemoteVersion in TEXT
  99  test call: appends " hopp" to TEXT
      any other number returns 0 and leaves TEXT as it is

Keys of a capture text (Name=Value entries separated by TAB; a plain file
name is the picture's path):
  File=PATH           the picture file to write (default: temp.jpg in the
                      private temporary folder)
  Auto=1              release on the first live-view frame
  HideSettings=1      no settings button
  HideFocus=1         no focus buttons
  HideTakePicture=1   no "Ta bild" button
  Timeout=SECONDS     a dialog still open then ends as Cancel would
                      (without a display: 60 unless given)
  answered: Fil=PATH, Angle=DEGREES (when turned), SettingsChanged=1

Keys of the settings string (commands 3 and 4):
  Quality, Size, MeteringMode, AFMode, WB, ColorSpace, ISO, AV, TV, ExpComp
                      the camera's settings, as the settings dialog names them
  Angle=0|90|180|270  live view and picture turned counter-clockwise
  Mirror=0|1          live view mirrored
  Delay=SECONDS       countdown before the release (0: none)
  AfterMode=N         what the dialog does after a picture
  Skin=NAME           a skin of Canon_EOS_SDK_Skin/ (none: the plain dialog)
  Width, Height       the dialog's outer size (plain dialog only)

Environment:
  VXPLUGIN_UNATTENDED=1  nobody at the screen (also without a display): boxes
                         go to standard error and the log and are answered
                         with their default, dialogs that need a person end
                         at once, captures end after 60 s; a display that
                         cannot be opened is replaced by offscreen
  DISPLAY                the X display; one that does not answer gives -1
                         and the reason
  VXPLUGIN_LOG=FILE      writes the diagnostic log to FILE (also: an
                         eoslog.txt in the module folder)
  EDSDK_SIM_SCENARIO, EDSDK_SIM_CONFIG
                         the stand-in camera's scenario file
  EDSDK_SIM_JOURNAL=FILE the stand-in camera's journal of calls
  XDG_CONFIG_HOME        where the settings store lives
                         (Brenmark/RezodEvoRuzuvo.conf)
  QT_QPA_PLATFORM        Qt's platform (offscreen without a display)

Exit status:
  0  every call returned 0
  1  a call returned something else (all lines are printed)
  2  wrong command line
  3  the plug-in could not be used: no file, not loadable, no Dll_ParamsW
     (also for --version, after vxhost's own version)
)";
}

// The version is read as Latin-1, one character per byte, so it should stay plain ASCII; a UTF-8
// sequence in it would come out as several characters. There is no line feed at the end, because
// printVersions() adds it. That function prints this text before it tries to load the plug-in, so
// the tool's own version appears even when the plug-in cannot be used.
QString HostVersionText() { return QStringLiteral("vxhost ") + QLatin1String(vx::kPluginVersion); }
