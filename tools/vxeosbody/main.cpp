// vxeosbody: a virtual Canon EOS body speaking PTP/IP on 127.0.0.1, for
// trying and testing camera software with the real libgphoto2 driver.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "Body.h"
#include "Session.h"

namespace {

using namespace vxeosbody;

constexpr const char* kUsage =
    "usage: vxeosbody [--port N] [--event-port N] [--card DIR] [--scenario FILE]\n"
    "                 [--journal FILE]\n"
    "       vxeosbody --print-default-scenario\n"
    "A virtual Canon EOS body on PTP/IP, listening on 127.0.0.1 only.\n"
    "  --port N          command port (0, the default, picks a free one)\n"
    "  --event-port N    a separate event-channel port (default: the command port)\n"
    "  --card DIR        the memory card: the files under DIR, served as they are\n"
    "  --scenario FILE   JSON settings over the built-in default scenario\n"
    "  --journal FILE    one line per operation, release, focus, frame, lens step\n"
    "Prints \"listening on 127.0.0.1:PORT\" when ready and serves hosts one after\n"
    "another until SIGTERM.\n";

struct Options {
  uint16_t port = 0;
  // Optional so that "not given" stays distinct from an explicit 0.
  std::optional<uint16_t> eventPort;
  std::string card;
  std::string scenario;
  std::string journal;
  bool printDefault = false;
};

uint16_t portNumber(const std::string& text) {
  size_t used = 0;
  const unsigned long n = std::stoul(text, &used, 10);
  // stoul stops at the first character that is no digit, so "80x" gives 80 with used at 2 and is
  // refused by the length test. The range test must come before the cast, which would turn 65536
  // into 0.
  if (used != text.size() || n > 65535) throw std::invalid_argument(text);
  return static_cast<uint16_t>(n);
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Captures i by reference: taking the value advances the loop past it, so it is not read as an
    // option next. Whatever follows is taken, even a text that starts with "--".
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--port")
      options.port = portNumber(value());
    else if (arg == "--event-port")
      options.eventPort = portNumber(value());
    else if (arg == "--card")
      options.card = value();
    else if (arg == "--scenario")
      options.scenario = value();
    else if (arg == "--journal")
      options.journal = value();
    else if (arg == "--print-default-scenario")
      options.printDefault = true;
    else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      // Ends the process during parsing, so arguments after --help are not looked at, while a
      // wrong one before it has already thrown.
      std::exit(0);
    } else
      throw std::invalid_argument("unknown option " + arg);
  }
  return options;
}

// Only sets a flag, since little else is allowed inside a signal handler; the serving loop does
// the actual stopping.
void onStopSignal(int) { g_stopRequested = 1; }

void installSignalHandlers() {
  struct sigaction action {};
  // The empty braces above leave sa_flags at 0, so SA_RESTART is off and a blocking accept is
  // interrupted by the signal instead of being resumed.
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // Writing to a connection the host has closed then fails with an error instead of killing the
  // process, which lets the session end and the next host be served.
  std::signal(SIGPIPE, SIG_IGN);
}

int run(const Options& options) {
  if (options.printDefault) {
    std::cout << defaultScenarioJson();
    return 0;
  }
  Journal journal;
  if (!options.journal.empty()) journal.open(options.journal);
  Scenario scenario = options.scenario.empty() ? defaultScenario() : loadScenario(options.scenario);
  Card card;
  if (!options.card.empty()) card.load(options.card);
  BodyIdentity identity;
  // The identity is copied out of the scenario here because the Body takes the scenario over by
  // move below.
  identity.guid = parseGuid(scenario.guid);
  identity.name = scenario.model;
  Body body(std::move(scenario), std::move(card), journal);

  installSignalHandlers();
  Listener commandListener(options.port);
  std::optional<Listener> separateEvents;
  // Compared with the port actually bound, not the one asked for, which may be 0. With --port 5000
  // --event-port 5000 no second listener is made, as the port is already taken, and the command
  // listener accepts both channels.
  if (options.eventPort && *options.eventPort != commandListener.port())
    separateEvents.emplace(*options.eventPort);
  std::printf("listening on 127.0.0.1:%u\n", commandListener.port());
  // Standard output is buffered when it is a pipe; without the flush a program waiting for this
  // line to learn the port would not see it.
  std::fflush(stdout);
  serveSessions(commandListener, separateEvents ? *separateEvents : commandListener, body, identity,
                journal);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(parseOptions(argc, argv));
  } catch (const std::invalid_argument& e) {
    std::cerr << "vxeosbody: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "vxeosbody: " << e.what() << "\n";
    return 1;
  }
}
