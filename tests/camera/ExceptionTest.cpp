// The application's one exception handler: every message is logged, and the
// default display shows them on the UI thread one box at a time.
#include <gmock/gmock.h>

#include <thread>

#include "ExceptionFixture.h"
#include "camera/CamException.h"
#include "platform/DiagnosticLog.h"

namespace camtest {
namespace {

std::exception_ptr camFailure(const char* message) {
  return std::make_exception_ptr(vx::ECamException(QString::fromLatin1(message)));
}

class ExceptionHandler : public ::testing::Test {
 protected:
  RecordingBoxes boxes;
  vx::ScopedMessageBoxService boxGuard{boxes};
  std::mutex logLock;
  std::vector<std::string> logged;

  void SetUp() override {
    vx::setApplicationExceptionHandler(nullptr);  // the default display
    vx::setDiagnosticLogSink([this](const QString& line) {
      std::lock_guard lock(logLock);
      logged.push_back(line.toStdString());
    });
  }
  void TearDown() override {
    // Close whatever a test left open, so the next one starts with no box.
    for (int i = 0; i < 100 && boxes.openBoxes() > 0; ++i) {
      for (int b = 0; b < boxes.count(); ++b) boxes.close(b);
      pumpAWhile(2);
    }
    vx::setDiagnosticLogSink({});
  }
  std::vector<std::string> log() {
    std::lock_guard lock(logLock);
    return logged;
  }
};

TEST_F(ExceptionHandler, LogsEveryMessageAndShowsOneBoxAtATime) {
  vx::handleApplicationException(camFailure("first"));
  vx::handleApplicationException(camFailure("second"));
  vx::handleApplicationException(camFailure("first"));   // the same as the open box
  vx::handleApplicationException(camFailure("second"));  // the same as a waiting one
  vx::handleApplicationException(camFailure("third"));
  EXPECT_EQ(log(), (std::vector<std::string>{"first", "second", "first", "second", "third"}));
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"first"});
  EXPECT_EQ(boxes.box(0).request.flags, unsigned(vx::MbOk | vx::MbIconError));

  boxes.close(0);
  EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(boxes.openBoxes(), 1);
  boxes.close(1);
  boxes.close(2);
  EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(boxes.openBoxes(), 0);
  // Once closed, the same message is shown again.
  vx::handleApplicationException(camFailure("first"));
  EXPECT_EQ(boxes.count(), 4);
}

TEST_F(ExceptionHandler, BoxesThatCloseAtOnceAreShownInOrder) {
  boxes.closeAtOnce = true;
  vx::handleApplicationException(camFailure("a"));
  vx::handleApplicationException(camFailure("b"));
  EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(boxes.openBoxes(), 0);
}

TEST_F(ExceptionHandler, AFailureOnAnotherThreadIsShownByTheUiThread) {
  std::thread worker([] { vx::handleApplicationException(camFailure("from the worker")); });
  worker.join();
  EXPECT_EQ(log(), std::vector<std::string>{"from the worker"});  // logged at once
  EXPECT_EQ(boxes.count(), 0);
  ASSERT_TRUE(pumpUntil([&] { return boxes.count() == 1; }));
  EXPECT_EQ(boxes.box(0).request.text, QStringLiteral("from the worker"));
  EXPECT_EQ(boxes.box(0).thread, QThread::currentThread());
}

TEST_F(ExceptionHandler, GuardedCodeHandsItsExceptionToTheInstalledHandler) {
  std::vector<std::string> handled;
  vx::setApplicationExceptionHandler(
      [&](std::exception_ptr e) { handled.push_back(vx::exceptionMessage(e).toStdString()); });
  vx::runGuarded([] { throw vx::EInOutError(QStringLiteral("file gone")); });
  vx::runGuarded([] { throw std::runtime_error("plain"); });
  vx::runGuarded([] { throw 42; });
  vx::runGuarded([] {});
  EXPECT_EQ(handled, (std::vector<std::string>{"file gone", "plain", "Unknown exception"}));
  EXPECT_EQ(boxes.count(), 0);  // the installed handler replaced the default display
  // A handler that raises itself does not let it through either.
  vx::setApplicationExceptionHandler([](std::exception_ptr) { throw std::logic_error("again"); });
  EXPECT_NO_THROW(vx::runGuarded([] { throw std::runtime_error("x"); }));
  EXPECT_EQ(log().back(), "The exception handler failed: again");
  vx::setApplicationExceptionHandler(nullptr);
  vx::runGuarded([] { throw vx::ECamException(QStringLiteral("default again")); });
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"default again"});
}

// A catch block that goes on logs what it caught, with where it was caught;
// a log that fails itself raises nothing.
TEST_F(ExceptionHandler, SwallowedExceptionsAreLoggedWithTheirPlace) {
  const auto swallow = [](auto thrown, const char* where) {
    try {
      throw thrown;
    } catch (...) {
      vx::logCaughtException(QString::fromLatin1(where));
    }
  };
  swallow(vx::ECamException(QStringLiteral("card gone")), "Closing the card");
  swallow(std::runtime_error("plain"), "Reading");
  swallow(42, "Elsewhere");
  EXPECT_EQ(log(), (std::vector<std::string>{"Closing the card: card gone", "Reading: plain",
                                             "Elsewhere: Unknown exception"}));
  EXPECT_EQ(boxes.count(), 0);
  vx::setDiagnosticLogSink([](const QString&) { throw std::runtime_error("disk full"); });
  EXPECT_NO_THROW(swallow(7, "Anywhere"));
}

}  // namespace
}  // namespace camtest
