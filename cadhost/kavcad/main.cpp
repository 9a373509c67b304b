// kavcad: the stand-in CAD host as a program. Loads plug-in modules, runs commands from a script or the
// terminal, and saves the drawing as DXF when the session ends: with the script, at the end of the terminal's
// input, at QUIT, or by a signal (Ctrl-C where it ends the session, SIGTERM, SIGHUP, SIGQUIT).

#include "cadhost/Session.h"
#include "cadhost/kavcad/BackgroundDxfRead.h"
#include "cadhost/kavcad/KeepBeside.h"
#include "cadhost/kavcad/SessionSignals.h"
#include "core/util/KaTextCodec.h"

#include <string.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The caller picks the stream: --help prints to stdout and returns 0, wrong arguments print to
// stderr and end with 2. The line limit in the text is filled in from StreamLineSource, so the two
// cannot drift apart.
void Usage(std::FILE* to)
{
    std::fprintf(to,
                 "usage: kavcad [-p module] [-i drawing.dxf] [-o drawing.dxf] [-s script] [--wait-ms N]\n"
                 "              [--no-home-tab] [--no-ribbon] [--help]\n"
                 "  -p  load a plug-in module (may be given more than once)\n"
                 "  -i  open a DXF drawing first; one cut short is told and its whole entities are kept\n"
                 "  -o  save the drawing as DXF when the session ends; never over what is no regular file\n"
                 "  -s  read commands from a script file (one answer per line), else from the terminal;\n"
                 "      the session ends with the script (QUIT is not needed)\n"
                 "  --wait-ms  once the input has ended, how long to wait for what the plug-in receives\n"
                 "             (milliseconds, -1 for ever; 0 unless given)\n"
                 "  --no-home-tab, --no-ribbon  the host without its home tab, or without a ribbon\n"
                 "Ctrl-C cancels the running command, on the terminal also the answer at the command prompt;\n"
                 "between the commands of a script, or while waiting after the input, it ends the session.\n"
                 "The end of the terminal's input (Ctrl-D), QUIT, SIGTERM, SIGHUP and SIGQUIT (Ctrl-\\) end the\n"
                 "session too. The drawing is saved (-o) however the session ends; a drawing read only in part\n"
                 "(-i) is not saved over without a copy of its file beside it. A signal while -i is read ends\n"
                 "kavcad at once, nothing saved.\n"
                 "Exit status: 0 for a session that ran to its end, or 128 + the signal's number when a signal\n"
                 "ended it; 1 when the drawing could not be read or saved, the input had a line longer than\n"
                 "%zu bytes, or a module was not loaded; 2 for wrong arguments.\n",
                 cadhost::StreamLineSource::kMaxLineBytes);
}

// Whether path names something that is there and no regular file (a pipe, a device, a folder), which a saved
// drawing must not replace.
bool NoRegularFile(const std::string& path)
{
    std::error_code ec;
    // The error_code overload keeps a failed query from throwing. A path that does not exist gives
    // false, so a new output file is accepted. Links are followed: a link to a regular file counts
    // as regular.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

// Whether both paths name one file that exists.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // Compares the files themselves, not the spelling, so "a.dxf" and "./a.dxf" match, as do links
    // to one file. An error, such as an output that does not exist yet, gives false.
    return std::filesystem::equivalent(a, b, ec);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> modules;
    std::string input;
    std::string output;
    std::string script;
    int waitMs = 0;
    cadhost::Session::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Fetches the value of the current option and moves i onto it, so that the loop does not
        // read it as an option. Whatever follows is taken as it stands: "-p -i" names a module
        // "-i", and "--wait-ms -1" works for the same reason.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage(stderr);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "-p")
            modules.push_back(value());
        else if (arg == "-i")
            input = value();
        else if (arg == "-o")
            output = value();
        else if (arg == "-s")
            script = value();
        else if (arg == "--wait-ms") {
            const std::string text = value();
            // from_chars stops at the first character that does not fit, so the end is compared as
            // well: "10x" parses as 10 but is refused. Empty text and numbers too large for an int
            // give an error, and -2 fails the range check while -1 passes.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), waitMs);
            if (error != std::errc() || end != text.data() + text.size() || waitMs < -1) {
                std::fprintf(stderr, "kavcad: --wait-ms takes milliseconds or -1, not \"%s\"\n", text.c_str());
                return 2;
            }
        }
        else if (arg == "--no-home-tab")
            options.hostTabs.clear();
        else if (arg == "--no-ribbon")
            options.ribbonReady = false;
        else if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else {
            Usage(stderr);
            return 2;
        }
    }

    // Told before the session, not after the work of it.
    if (!output.empty() && NoRegularFile(output)) {
        std::fprintf(stderr, "kavcad: %s is no regular file; the drawing is not saved over it\n", output.c_str());
        return 2;
    }

    // Declared before signals, which holds a reference to it: locals are destroyed in reverse
    // order, so the signals get their default handling back while the session still exists.
    cadhost::Session session(options);
    // Taken before the drawing is read, because the wait for the reader below relies on
    // EndingSignal() to notice a signal.
    SessionSignals signals(session);
    session.Output().SetOutput(stdout);
    session.SetInputTimeout(waitMs);
    // A drawing cut short is worked on with what was read whole; the end status tells it.
    bool inputCut = false;
    if (!input.empty()) {
        std::unique_ptr<AcDbDatabase> drawing;
        std::wstring error;
        std::wstring warning;
        {
            BackgroundDxfRead read(input);
            // A negative descriptor means there is nothing to wait for: the loop is skipped and
            // Take() gives the result at once. Otherwise the wait has no timeout, and ends by the
            // descriptor setting done or by a signal that ends the session.
            bool done = read.DoneFd() < 0;
            while (!done && !signals.EndingSignal())
                session.Watches().Wait(-1, read.DoneFd(), &done);
            // Checked even when the read has finished, so a signal that arrived together with the
            // end of the file still wins and nothing is saved.
            if (const int signal = signals.EndingSignal()) {
                // The reader may be anywhere in the file: end without waiting for it.
                std::fprintf(stderr, "kavcad: reading %s stopped by a signal (%s); nothing saved\n", input.c_str(),
                             ::strsignal(signal));
                // _Exit runs no destructors and is not bound to write out buffered output, so all
                // output streams are flushed by hand first.
                std::fflush(nullptr);
                std::_Exit(SessionSignals::ExitStatus(signal));
            }
            // Three outcomes: no drawing, with the reason in error; a drawing with a warning,
            // which was read only in part; or a drawing with no warning.
            drawing = read.Take(error, warning);
        }
        if (!drawing) {
            std::fprintf(stderr, "kavcad: %s\n", wstring2string(error).c_str());
            return 1;
        }
        session.SetDatabase(std::move(drawing));
        if (!warning.empty()) {
            std::fprintf(stderr, "kavcad: %s: %s\n", input.c_str(), wstring2string(warning).c_str());
            inputCut = true;
        }
    }

    std::FILE* scriptFile = nullptr;
    std::unique_ptr<cadhost::LineSource> source;
    if (!script.empty()) {
        scriptFile = std::fopen(script.c_str(), "rb");
        if (!scriptFile) {
            std::fprintf(stderr, "kavcad: cannot open %s\n", script.c_str());
            return 1;
        }
        // The source reads through this FILE pointer, so the file has to stay open until the
        // command loop is over and the modules are unloaded.
        source = std::make_unique<cadhost::StreamLineSource>(scriptFile, false);
    } else {
        source = std::make_unique<cadhost::StreamLineSource>(stdin, ::isatty(0) != 0);
    }
    session.SetLineSource(std::move(source));

    // Becomes 1 when a module fails to load. The remaining modules are still tried, so each
    // failure is reported in one run, but then the command loop and the save are both skipped.
    int status = 0;
    for (const std::string& path : modules) {
        std::string error;
        if (!session.LoadModule(path, &error)) {
            std::fprintf(stderr, "kavcad: %s: %s\n", path.c_str(), error.c_str());
            status = 1;
        }
    }
    if (status == 0)
        session.RunCommandLoop();
    // Runs even when the loop was skipped, since some modules may have loaded before or after the
    // one that failed.
    session.UnloadModules();
    if (scriptFile)
        std::fclose(scriptFile);
    // An input failure is only reported here. The drawing is still saved below, and the failure
    // shows in the exit status at the very end.
    if (!session.InputFailure().empty())
        std::fprintf(stderr, "kavcad: %s\n", wstring2string(session.InputFailure()).c_str());
    // A signal that came as the input ended ended the session as well.
    signals.HandleLast();

    if (status == 0 && !output.empty()) {
        if (inputCut && SameFile(input, output)) {
            // The file holds more than was read: its whole content stays beside it.
            std::string error;
            // The copy must exist before SaveDxf writes to the same file, or the part that was not
            // read would be lost. When it cannot be made, the program returns with the file
            // untouched. Saving to another file needs no copy.
            const std::optional<std::string> kept = KeepBeside(input, error);
            if (!kept) {
                std::fprintf(stderr,
                             "kavcad: %s was read only in part and no copy of it could be made (%s); the drawing "
                             "is not saved over it\n",
                             input.c_str(), error.c_str());
                return 1;
            }
            std::fprintf(stderr, "kavcad: %s was read only in part; the file as it was is kept as %s\n",
                         input.c_str(), kept->c_str());
        }
        std::wstring error;
        // A failed save returns 1 even if a signal ended the session, so a caller that sees 128 or
        // more knows that saving did not fail.
        if (!session.SaveDxf(output, &error)) {
            std::fprintf(stderr, "kavcad: %s\n", wstring2string(error).c_str());
            return 1;
        }
    }
    if (status != 0)
        return status;
    // The signal takes precedence over an input failure. SIGTERM, number 15, gives 143, and a
    // Ctrl-C that ended the session, number 2, gives 130.
    if (signals.EndingSignal())
        return SessionSignals::ExitStatus(signals.EndingSignal());
    return session.InputFailure().empty() ? 0 : 1;
}
