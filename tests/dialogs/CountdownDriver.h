#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

#include "dialogs/DelayWindow.h"

namespace vxtest {

// Drives the next countdown by hand: as soon as its modal wait runs, checks
// that the one-second timer is running and performs its ticks directly, so no
// test waits for real seconds. `between` runs before each tick.
inline void TickNextCountdownByHand(std::function<void(vx::TdlgDelay&)> between = {},
                                    int attempts = 1000) {
  QTimer::singleShot(0, [between, attempts] {
    auto* window = qobject_cast<vx::TdlgDelay*>(QApplication::activeModalWidget());
    if (!window) {
      // Events ran before the modal wait began: look again at the next turn.
      if (attempts > 0)
        TickNextCountdownByHand(between, attempts - 1);
      else
        ADD_FAILURE() << "no countdown began";
      return;
    }
    EXPECT_TRUE(window->timDelay()->isActive());
    EXPECT_EQ(window->timDelay()->interval(), 1000);
    for (int guard = 0; window->Count() > 0 && guard < 100; ++guard) {
      if (between) between(*window);
      window->timDelayTimer();
    }
  });
}

}  // namespace vxtest
