#include "camera/EDSDK.h"

#include <QSysInfo>
#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>
#include <utility>

#include "platform/FileVersion.h"
#include "platform/LibraryLoader.h"

namespace vx {
namespace {

struct ErrorTextEntry {
  quint16 code;
  const char* text;
};

// Sorted by code.
constexpr ErrorTextEntry kErrorTexts[] = {
    {0x0001, "Unimplemented"},
    {0x0002, "Internal error"},
    {0x0003, "Memory allocation failed"},
    {0x0004, "Memory free failed"},
    {0x0005, "Operation cancelled"},
    {0x0006, "Incompatible version"},
    {0x0007, "Not supported"},
    {0x0008, "Unexpected exception"},
    {0x0009, "Protection violation"},
    {0x000A, "Mission subcomponent"},
    {0x000B, "Selection unavailable"},
    {0x0020, "File IO error"},
    {0x0021, "File too many open"},
    {0x0022, "File not found"},
    {0x0023, "File open error"},
    {0x0024, "File close error"},
    {0x0025, "File seek error"},
    {0x0026, "File tell error"},
    {0x0027, "File read error"},
    {0x0028, "File write error"},
    {0x0029, "File permission error"},
    {0x002A, "File disk full error"},
    {0x002B, "File already exists"},
    {0x002C, "File format unrecognized"},
    {0x002D, "File data corrupt"},
    {0x002E, "File naming not applicable"},
    {0x0040, "Directory not found"},
    {0x0041, "Directory IO error"},
    {0x0042, "Directory entry not found"},
    {0x0043, "Directory entry exists"},
    {0x0044, "Directory not empty"},
    {0x0050, "Properties unavailable"},
    {0x0051, "Properties mismatch"},
    {0x0053, "Properties not loaded"},
    {0x0060, "Invalid parameter"},
    {0x0061, "Invalid handle"},
    {0x0062, "Invalid pointer"},
    {0x0063, "Invalid index"},
    {0x0064, "Invalid length"},
    {0x0065, "Invalid function pointer"},
    {0x0066, "Invalid sort function"},
    {0x0080, "Device not found"},
    {0x0081, "Device busy"},
    {0x0082, "Device invalid"},
    {0x0083, "Device emergency"},
    {0x0084, "Device memory full"},
    {0x0085, "Device internal error"},
    {0x0086, "Device invalid parameter"},
    {0x0087, "Device no disk"},
    {0x0088, "Device disk error"},
    {0x0089, "Device CompactFlash gate changed"},
    {0x008A, "Device dial changed"},
    {0x008B, "Device not installed"},
    {0x008C, "Device stay awake"},
    {0x008D, "Device not released"},
    {0x00A0, "Stream IO error"},
    {0x00A1, "Stream not open"},
    {0x00A2, "Stream already open"},
    {0x00A3, "Stream open error"},
    {0x00A4, "Stream close error"},
    {0x00A5, "Stream seek error"},
    {0x00A6, "Stream tell error"},
    {0x00A7, "Stream read error"},
    {0x00A8, "Stream write error"},
    {0x00A9, "Stream permission error"},
    {0x00AA, "Stream could not begin thread"},
    {0x00AB, "Stream bad options"},
    {0x00AC, "Stream end of stream"},
    {0x00C0, "Communication port in use"},
    {0x00C1, "Communication disconnected"},
    {0x00C2, "Communication device incompatible"},
    {0x00C3, "Communication buffer full"},
    {0x00C4, "Communication USB bus error"},
    {0x00D0, "USB device lock error"},
    {0x00D1, "USB device unlock error"},
    {0x00E0, "STI unknown error"},
    {0x00E1, "STI internal error"},
    {0x00E2, "STI device create error"},
    {0x00E3, "STI device release error"},
    {0x00E4, "STI device not launched"},
    {0x00F0, "Enum not applicable"},
    {0x00F1, "Invalid function call"},
    {0x00F2, "Handle not found"},
    {0x00F3, "Invalid ID"},
    {0x00F4, "Wait timeout error"},
    {0x00F5, "Generic error plus one"},
    {0x2003, "PTP session not open"},
    {0x2004, "PTP invalid transaction id"},
    {0x2007, "PTP incomplete transfer"},
    {0x2008, "PTP invalid strage id"},
    {0x200A, "PTP device property not supported"},
    {0x200B, "PTP invalid object format code"},
    {0x2011, "PTP self test failed"},
    {0x2012, "PTP partial deletion"},
    {0x2014, "PTP specification by format unsupported"},
    {0x2015, "PTP no valid object info"},
    {0x2016, "PTP invalid code format"},
    {0x2017, "PTP unknown vender code"},
    {0x2018, "PTP capture already terminated"},
    {0x2019, "PTP device busy"},
    {0x201A, "PTP invalid parent object"},
    {0x201B, "PTP invalid device prop format"},
    {0x201C, "PTP invalid device prop value"},
    {0x201E, "PTP session already open"},
    {0x201F, "PTP transaction cancelled"},
    {0x2020, "PTP specification of destination unsupported"},
    {0x2021, "PTP not camera supported SDK version"},
    {0x8D01, "Take picture error, focus failed"},
    {0x8D02, "Take picture error, reserved"},
    {0x8D03, "Take picture error, currently configuring mirror up"},
    {0x8D04, "Take picture error, scurrently cleaning sensor"},
    {0x8D05, "Take picture error, currently performing silent operations"},
    {0x8D06, "Take picture error, card not installed"},
    {0x8D07, "Take picture error, error writing to card"},
    {0x8D08, "Take picture error, card write protected"},
    {0x8D09, "Take picture error, movie crop NG"},
    {0x8D0A, "Take picture error, strobo charge NG"},
    {0x8D0B, "Take picture error, no lens NG"},
    {0x8D0C, "Take picture error, special movie mode NG"},
    {0xA001, "PTP vendor unknown command"},
    {0xA005, "PTP vendor operation refused"},
    {0xA006, "PTP vendor lenc cover close"},
    {0xA101, "PTP vendor low battery"},
    {0xA102, "PTP vendor object not ready"},
    {0xA104, "PTP vendor cannot make object"},
    {0xA106, "PTP vendor memorystatus not ready"},
};
// The fixed count makes the build stop when an entry is lost or added by accident, so change it
// together with the table.
static_assert(std::size(kErrorTexts) == 126);
// EdsErrorText uses a binary search, which would miss entries in an unsorted table. The check lets
// equal neighbours pass; the search would then find the first of them.
static_assert(std::is_sorted(std::begin(kErrorTexts), std::end(kErrorTexts),
                             [](const ErrorTextEntry& a, const ErrorTextEntry& b) {
                               return a.code < b.code;
                             }));

// On 32-bit Windows a stdcall export can carry a leading underscore and the size of its arguments
// in bytes, here 8.
constexpr const char* kCreateStreamExport =
    kStdcallNamesDecorated ? "_EdsCreateStream@8" : "EdsCreateStream";

// Constant-initialised and trivially destroyed, so a reference released
// during the process's end can still read it.
std::atomic<quint32> gSdkGeneration{0};

// Process-wide binding state.
struct Binding {
  // Set as soon as the library is held, before its exports are resolved, so it has to be read
  // together with resolveFailure.
  bool loaded = false;
  LibraryHandle library = nullptr;
  EdsEntryPoints table{};
  QString resolveFailure;  // set when an export was missing; the load is not tried again
  // Only stored here on behalf of setSdkStarted and sdkStarted; loading the library does not set
  // it.
  bool started = false;

  ~Binding() { unload(); }  // the clean-up at unload of the plug-in
  void unload() {
    if (library) freeLibrary(library);
    library = nullptr;
    table = EdsEntryPoints{};
    ++gSdkGeneration;
  }
};

Binding& binding() {
  // Built on first use, so it is ready even when called during the start-up of other static
  // objects, and destroyed at exit, which frees the library.
  static Binding state;
  return state;
}

class Resolver {
 public:
  explicit Resolver(LibraryHandle library) : mLibrary(library) {}
  // Deduces the function type from the table entry, so the untyped address is cast to exactly the
  // type that entry declares. A missing export leaves a null entry and the run goes on; only the
  // first missing name is kept.
  template <typename Fn>
  void operator()(Fn*& entry, const char* name) {
    void* address = resolveSymbol(mLibrary, name);
    if (!address && mMissing.isEmpty()) mMissing = QString::fromLatin1(name);
    entry = reinterpret_cast<Fn*>(address);
  }
  const QString& missing() const { return mMissing; }

 private:
  LibraryHandle mLibrary;
  QString mMissing;
};

// The symbol an entry point is exported as; only one carries a decorated name.
const char* exportName(const char* entryPoint) {
  // The string_view makes this a comparison of characters; comparing the two pointers would not be
  // reliable.
  return std::string_view(entryPoint) == "EdsCreateStream" ? kCreateStreamExport : entryPoint;
}

// Resolves the 54 exports in their order; returns the first missing name.
QString resolveEntryPoints(LibraryHandle library, EdsEntryPoints& t) {
  Resolver resolve(library);
// Each listed name is used twice, as the member of the table and, as text, for the export to look
// up. The two cannot drift apart, and the parameter list is not needed here.
#define VX_EDS_RESOLVE(name, params) resolve(t.name, exportName(#name));
  VX_EDS_ENTRY_POINTS(VX_EDS_RESOLVE)
#undef VX_EDS_RESOLVE
  return resolve.missing();
}

// LoadEDSDK stores this text, so later calls throw the same message as the first failure.
QString assertionMessage() {
  return QStringLiteral("Assertion failure (EDSDK.cpp, line %1)").arg(__LINE__);
}

}  // namespace

// The reference stays valid for the life of the process, but the entries are empty until LoadEDSDK
// has succeeded. Loading later fills the same table, so a reference taken earlier sees the new
// pointers.
const EdsEntryPoints& eds() { return binding().table; }

void CheckRedistFileVersion(const QString& FileName, quint16 Major, quint16 Minor, quint16 Release,
                            quint16 Build) {
  const QString path = searchLibraryOnPath(FileName);
  // A file that is not found and a file whose version cannot be read both end in the same
  // exception below.
  const std::optional<FileVersion> version = path.isEmpty() ? std::nullopt : readFileVersion(path);
  if (!version) throw EInOutError(FileName + QStringLiteral(" could not be found"));
  const bool same =
      (version->fileVersionMS >> 16) == Major && (version->fileVersionMS & 0xFFFF) == Minor &&
      (version->fileVersionLS >> 16) == Release && (version->fileVersionLS & 0xFFFF) == Build;
  if (!same) {
    throw EInOutError(FileName + QStringLiteral(" is of incorrect file version. ") +
                      QStringLiteral("Please update the redist files from TCamRemote ") +
                      QStringLiteral("zip-file"));
  }
}

void LoadEDSDK() {
  Binding& b = binding();
  if (b.loaded) {
    // A load whose exports did not all resolve is not tried again, and
    // nothing may call through the half-filled table.
    if (!b.resolveFailure.isEmpty()) throw EAssertionFailed(b.resolveFailure);
    return;
  }
  // Both checks run before anything is loaded. If one throws, the binding is unchanged and a later
  // call starts again from the beginning.
  CheckRedistFileVersion(QStringLiteral("EDSDK.DLL"), 2, 14, 0, 3);
  CheckRedistFileVersion(QStringLiteral("EdsImage.dll"), 2, 14, 0, 1);
  // The process error mode has no counterpart here.
  const QString path = searchLibraryOnPath(QStringLiteral("EDSDK.DLL"));
  // An empty path counts as a failed load, so loadLibrary is never asked for an empty name. This
  // failure is not remembered either, and the next call tries again.
  LibraryHandle library = path.isEmpty() ? nullptr : loadLibrary(path);
  if (!library) {
    b.loaded = false;
    throw EInOutError(QStringLiteral("EDSDK.DLL could not be loaded"));
  }
  b.loaded = true;
  // From here the Binding owns the handle and frees it in unload, also when resolving fails below.
  b.library = library;
  // Exports are resolved into a local table first. If one is missing, the shared table stays empty
  // and eds() never shows a partly filled one.
  EdsEntryPoints table{};
  if (!resolveEntryPoints(library, table).isEmpty()) {
    b.resolveFailure = assertionMessage();
    throw EAssertionFailed(b.resolveFailure);
  }
  b.table = table;
}

QString EdsErrorText(EdsError Value) {
  // Only the low 16 bits select the text, so 0x00000081 and 0x00010081 both give "Device busy".
  const quint16 code = static_cast<quint16>(Value & 0xFFFF);
  const auto* end = std::end(kErrorTexts);
  const auto* found = std::lower_bound(
      std::begin(kErrorTexts), end, code,
      [](const ErrorTextEntry& entry, quint16 wanted) { return entry.code < wanted; });
  // The search returns the first entry that is not below the code, which need not be equal: 0x0052
  // lands on 0x0053 and is rejected here. The end test has to come first, because the end must not
  // be dereferenced.
  if (found == end || found->code != code) return QStringLiteral("Unkown error");
  return QString::fromLatin1(found->text);
}

QString EdsErrorMessage(EdsError Value, const QString& Funcname) {
  // The code is padded to eight digits, and only the digits are put in upper case, so the 0x stays
  // small. For 0x8D01 the part after the function name reads "errorcode 0x00008D01, Take picture
  // error, focus failed".
  return Funcname + QStringLiteral(" errorcode 0x") +
         QStringLiteral("%1").arg(Value, 8, 16, QLatin1Char('0')).toUpper() + QStringLiteral(", ") +
         EdsErrorText(Value);
}

void EDSDKCheck(EdsError Value, const QString& Funcname) {
  // Compares the whole value, not just the low 16 bits that choose the text.
  if (Value == EDS_ERR_OK) return;
  throw ECamException(EdsErrorMessage(Value, Funcname));
}

void TerminateEDSDK() {
  eds().EdsTerminateSDK();
  ++gSdkGeneration;
}

quint32 sdkGeneration() noexcept { return gSdkGeneration.load(); }

// Also true after a load whose exports did not all resolve, since the library is still held then.
// LoadEDSDK reports that case by throwing.
bool edsdkLoaded() { return binding().loaded; }
bool sdkStarted() { return binding().started; }
void setSdkStarted(bool started) { binding().started = started; }

// Gives write access to the table that eds() reads, so functions can be put in place without a
// library. The loaded flag is not touched, and a successful LoadEDSDK afterwards replaces the
// whole table.
EdsEntryPoints& edsForTests() { return binding().table; }

// Returns the binding to its initial state, including the remembered resolve failure, so that
// LoadEDSDK makes a full attempt again. Pointers copied from the table earlier must not be used
// after this.
void resetEDSDKForTests() {
  Binding& b = binding();
  b.unload();
  b.loaded = false;
  b.resolveFailure.clear();
  b.started = false;
}

}  // namespace vx
