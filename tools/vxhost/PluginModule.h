#pragma once

#include <QString>

#include "vxbstr.h"

// The loaded plug-in: loaded by its path (never searched for), Dll_ParamsW resolved. Unloaded on
// destruction.
class PluginModule {
 public:
  // Loads the module; on failure error() says why.
  explicit PluginModule(const QString& path);
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  bool loaded() const { return entry_ != nullptr; }
  // The module's absolute path.
  const QString& path() const { return path_; }
  const QString& error() const { return error_; }

  // Calls Dll_ParamsW with a fresh copy of text; text receives the plug-in's
  // rewritten text, and the string the plug-in handed back is freed.
  int call(int command, QString& text);

 private:
  void* handle_ = nullptr;
  VxDllParamsW entry_ = nullptr;
  QString error_;
  QString path_;
};
