/*
 * Loads the library and resolves its entry point once in the constructor, then passes each text
 * through as a counted string. Check loaded() before call(), which uses the entry point untested.
 */
#include "PluginModule.h"

#include <QFile>
#include <QFileInfo>

#include "platform/LibraryLoader.h"

PluginModule::PluginModule(const QString& path) {
  // Always a path, so the loader never searches its own folders.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  path_ = absolute;
  if (!QFileInfo(absolute).isFile()) {
    error_ = QStringLiteral("no plug-in file at ") + absolute;
    return;
  }
  QString why;
  handle_ = vx::loadLibrary(absolute, &why);
  if (!handle_) {
    error_ = QStringLiteral("cannot load ") + absolute + QStringLiteral(": ") + why;
    return;
  }
  entry_ = reinterpret_cast<VxDllParamsW>(vx::resolveSymbol(handle_, "Dll_ParamsW"));
  // The handle stays set here, so the destructor still unloads the module.
  if (!entry_) error_ = absolute + QStringLiteral(" does not export Dll_ParamsW");
}

PluginModule::~PluginModule() { vx::freeLibrary(handle_); }

int PluginModule::call(int command, QString& text) {
  VXBSTR bstr = vxSysAllocStringLen(reinterpret_cast<const VXOLECHAR*>(text.utf16()),
                                    static_cast<uint32_t>(text.size()));
  const int result = entry_(command, &bstr);
  // The plug-in may have replaced or cleared the string through the pointer, so it is read back by
  // its own length; null gives an empty text.
  text = bstr ? QString(reinterpret_cast<const QChar*>(bstr), qsizetype(vxSysStringLen(bstr)))
              : QString();
  vxSysFreeString(bstr);
  return result;
}
