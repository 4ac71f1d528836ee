#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "ToolCommandLine.h"

// One call of Dll_ParamsW: the command number and the text it is given.
struct HostCall {
  int command = 0;
  QString text;
};

// What the command line asks for.
struct HostOptions {
  enum class Action { Call, Help, Version };
  Action action = Action::Call;
  vxtool::CommonOptions common;
  QString plugin;   // empty: the plug-in of the module folder
  QString timeout;  // seconds; empty: no bound
  bool json = false;
  QList<HostCall> calls;
};

// Reads the arguments (without the program name). A TEXT of "-" is read from
// standard input (once, as it is: no escapes). A wrong command line gives
// nullopt with error saying what was wrong.
std::optional<HostOptions> ParseHostArguments(const QStringList& args, QString& error);
