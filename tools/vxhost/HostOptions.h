#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One call of Dll_ParamsW: the command number and the text it is given.
struct HostCall {
  int command = 0;
  QString text;
};

// What the command line asks for.
struct HostOptions {
  enum class Action { Call, Help, Version };
  Action action = Action::Call;
  QString plugin;   // empty: the plug-in of the module folder
  QString timeout;  // seconds; empty: no bound
  bool json = false;
  QList<HostCall> calls;
};

// Reads the arguments (without the program name). A wrong command line gives
// nullopt after its reason went to standard error.
std::optional<HostOptions> ParseHostArguments(QStringList args);
