// A simulated total station for trying the program without an instrument: it answers the measurement
// requests of the Leica GeoCOM, Trimble M5 or Topcon driver on a pseudo-terminal, which it names by a link at
// the path given, until it is stopped with Ctrl+C.
//
//   instrument_simulator geocom|m5|topcon PATH
#include "tests/support/InstrumentSimulator.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

using testsupport::InstrumentSimulator;

bool ProtocolByName(const std::string& name, InstrumentSimulator::Protocol& protocol)
{
    if (name == "geocom")
        protocol = InstrumentSimulator::Protocol::GeoCom;
    else if (name == "m5")
        protocol = InstrumentSimulator::Protocol::TrimbleM5;
    else if (name == "topcon")
        protocol = InstrumentSimulator::Protocol::Topcon;
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    InstrumentSimulator::Protocol protocol{};
    if (argc != 3 || !ProtocolByName(argv[1], protocol)) {
        std::fprintf(stderr, "usage: %s geocom|m5|topcon PATH\n", argv[0]);
        return 2;
    }
    const std::string link = argv[2];

    // Ctrl+C and kill are waited for below, not handled in between.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    InstrumentSimulator simulator(protocol);
    if (!simulator.Ok()) {
        std::fprintf(stderr, "no pseudo-terminal can be had\n");
        return 1;
    }
    ::unlink(link.c_str());
    if (::symlink(simulator.PortPath().c_str(), link.c_str()) != 0) {
        std::fprintf(stderr, "%s: %s\n", link.c_str(), std::strerror(errno));
        return 1;
    }
    std::printf("Instrument (%s) at %s (%s); Ctrl+C ends it.\n", argv[1], link.c_str(), simulator.PortPath().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    ::unlink(link.c_str());
    std::printf("%d requests answered.\n", simulator.Answered());
    return 0;
}
