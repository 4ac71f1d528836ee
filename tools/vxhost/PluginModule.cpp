#include "PluginModule.h"

#include <dlfcn.h>

#include <QFile>
#include <QFileInfo>

PluginModule::PluginModule(const QString& path) {
  // Always a path, so the loader never searches its own folders.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  path_ = absolute;
  if (!QFileInfo(absolute).isFile()) {
    error_ = QStringLiteral("no plug-in file at ") + absolute;
    return;
  }
  handle_ = dlopen(QFile::encodeName(absolute).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    error_ = QStringLiteral("cannot load ") + absolute + QStringLiteral(": ") +
             QString::fromLocal8Bit(dlerror());
    return;
  }
  entry_ = reinterpret_cast<VxDllParamsW>(dlsym(handle_, "Dll_ParamsW"));
  if (!entry_) error_ = absolute + QStringLiteral(" does not export Dll_ParamsW");
}

PluginModule::~PluginModule() {
  if (handle_) dlclose(handle_);
}

int PluginModule::call(int command, QString& text) {
  VXBSTR bstr = vxSysAllocStringLen(reinterpret_cast<const VXOLECHAR*>(text.utf16()),
                                    static_cast<uint32_t>(text.size()));
  const int result = entry_(command, &bstr);
  text = bstr ? QString(reinterpret_cast<const QChar*>(bstr), qsizetype(vxSysStringLen(bstr)))
              : QString();
  vxSysFreeString(bstr);
  return result;
}
