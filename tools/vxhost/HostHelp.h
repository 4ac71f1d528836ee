#pragma once

#include <QString>

// The texts vxhost prints about itself.

// The full help: options, commands, the keys of a capture text and of the
// settings string, the environment variables and the exit status.
const char* HostHelpText();

// One line of usage, for standard error after a wrong command line.
const char* HostUsageLine();

// "vxhost VERSION": the tool's own version.
QString HostVersionText();
