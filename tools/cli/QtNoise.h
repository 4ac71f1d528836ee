#pragma once

// Qt's own warnings of a run without a desktop session (no private runtime
// folder, an offscreen platform that cannot cut a window to a mask) say
// nothing about the plug-in. Installs a message handler that drops those and
// passes every other message on to the handler that was in place, so the
// plug-in's own messages still reach standard error.
void InstallQtNoiseFilter();

// With quiet set, Qt's messages other than critical and fatal ones are left
// out as well (a tool's --quiet).
void SetQtMessagesQuiet(bool quiet);
