// Plays the main program KaVemo for tests of the CAD plug-in's side: listens with the main program's endpoint,
// answers the plug-in's requests from its arguments, pushes points and reflector heights on commands read from
// stdin, and reports on stdout, one line each, what it received and sent.
//
// Arguments (all optional):
//   --station X,Y,Z,H        the station answered to a station request (else an empty station)
//   --no-station 1           a station request gets no answer
//   --plane A,B,C,D          the plane answered to a plane request (else no answer)
//   --point ID,X,Y,Z[,NAME]  a point of the list answered to a point-list request; repeatable
//   --selected ID            marks that point of the list as selected (flag-word bit 1); repeatable
//   --socket PATH            listens at PATH in place of the user's standard socket
// Commands on stdin, one a line:
//   point ID X Y Z    sends a point
//   height H          sends a reflector height
//   cross ID X Y Z    prints "armed", waits until a message of the plug-in has arrived, then sends the point
//                     before handling it, so that both programs send at the same moment
//   hold              prints "armed"; the next measure request is handled only after the line "release"
//   die               prints "armed"; the program ends (exit code 3), without acknowledging, when the next
//                     message arrives
//   quit              ends the program, as the end of stdin does
// Output: "listening" (or "cannot listen" and exit 1); "received point ID X Y Z NAME", "received list N",
// "received request ID", "received measure", "received height H"; after "received list N" one line per point,
// "list point ID X Y Z flags F control C NAME"; "sent point|list|plane|station|height 1|0".

#include "core/objects/Link.h"
#include "core/objects/LinkHdl.h"
#include "core/points/KaPointList.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"
#include "vemotools/CVemoStandpunkt.h"
#include "vemotools/ipc/CKaVemoIpc.h"

#include <poll.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

void Say(const std::string& line)
{
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + written, text.size() - written);
        if (n <= 0)
            return;
        written += static_cast<std::size_t>(n);
    }
}

std::string Number(double value) { return StringPrintf("%.17g", value); }

std::optional<std::vector<double>> Numbers(const std::string& text, std::size_t count, std::string* rest = nullptr)
{
    std::vector<double> values;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (values.size() < count) {
        double value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc())
            return std::nullopt;
        values.push_back(value);
        at = next;
        if (values.size() < count || (at < end && rest)) {
            if (at == end || *at != ',')
                return std::nullopt;
            ++at;
        }
    }
    if (rest)
        rest->assign(at, end);
    else if (at != end)
        return std::nullopt;
    return values;
}

// Lines from stdin, read without blocking the loop that polls it.
class StdinLines {
public:
    // Takes what has arrived; false at the end of stdin.
    bool Fill()
    {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_partial.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = m_partial.find('\n')) != std::string::npos; m_partial.erase(0, end + 1))
            m_lines.push_back(m_partial.substr(0, end));
        return true;
    }
    std::optional<std::string> Next()
    {
        if (m_lines.empty())
            return std::nullopt;
        std::string line = std::move(m_lines.front());
        m_lines.pop_front();
        return line;
    }
    // Waits for the next line; empty at the end of stdin.
    std::optional<std::string> Wait()
    {
        while (m_lines.empty()) {
            if (!Fill())
                return std::nullopt;
        }
        return Next();
    }

private:
    std::string m_partial;
    std::deque<std::string> m_lines;
};

class FakeKaVemo : public LinkHdl {
public:
    explicit FakeKaVemo(const std::string& socketPath)
        : m_ipc(socketPath.empty() ? nullptr : string2wstring(socketPath).c_str())
    {
        m_ipc.SetReqCoordListLink(Link(this, &FakeKaVemo::OnRequestList));
        m_ipc.SetReqCurrentPlaneLink(Link(this, &FakeKaVemo::OnRequestPlane));
        m_ipc.SetReqStationPointLink(Link(this, &FakeKaVemo::OnRequestStation));
        m_ipc.SetReqMeasureAllLink(Link(this, &FakeKaVemo::OnMeasure));
        m_ipc.SetRecReflHeightLink(Link(this, &FakeKaVemo::OnHeight));
        m_ipc.SetRcvCoordLink(Link(this, &FakeKaVemo::OnPoint));
        m_ipc.SetRcvCoordListLink(Link(this, &FakeKaVemo::OnList));
    }

    bool Listening() const { return m_ipc.GetListenStatus() == KaIpcListener::Status::Listening; }

    KaPointList points;
    std::optional<CVemoStandpunkt> station;
    bool answerStation = true;
    std::optional<KaPlane> plane;

    int Run()
    {
        for (;;) {
            pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {m_ipc.GetDescriptor(), POLLIN, 0}};
            if (::poll(watched, 2, -1) < 0)
                continue;
            // Commands first, so that "cross" is armed before the plug-in's message is handled.
            if (watched[0].revents) {
                if (!m_stdin.Fill())
                    return 0;
                while (const std::optional<std::string> line = m_stdin.Next()) {
                    if (!Command(*line))
                        return 0;
                }
                continue;
            }
            if (watched[1].revents)
                m_ipc.DispatchReady();
        }
    }

private:
    bool Command(const std::string& line)
    {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "quit")
            return false;
        if (verb == "hold") {
            m_hold = true;
            Say("armed");
        } else if (verb == "die") {
            m_die = true;
            Say("armed");
        } else if (verb == "height") {
            double height = 0;
            words >> height;
            Say("sent height " + std::to_string(m_ipc.SendReflHeight(height)));
        } else if (verb == "point" || verb == "cross") {
            unsigned int id = 0;
            double x = 0, y = 0, z = 0;
            words >> id >> x >> y >> z;
            if (verb == "cross") {
                Say("armed");
                pollfd incoming{m_ipc.GetDescriptor(), POLLIN, 0};
                while (::poll(&incoming, 1, -1) < 0) {
                }
            }
            Say("sent point " + std::to_string(m_ipc.SendMessageW(KaPoint(id, x, y, z))));
        } else {
            Say("unknown command " + verb);
        }
        return true;
    }

    void Arrived()
    {
        if (m_die)
            ::_exit(3);
    }

    std::int32_t OnRequestList(void*)
    {
        Arrived();
        Say("received request 4");
        Say("sent list " + std::to_string(m_ipc.SendMessageW(points)));
        return 0;
    }

    std::int32_t OnRequestPlane(void*)
    {
        Arrived();
        Say("received request 6");
        if (plane)
            Say("sent plane " + std::to_string(m_ipc.SendMessageW(*plane)));
        return 0;
    }

    std::int32_t OnRequestStation(void*)
    {
        Arrived();
        Say("received request 20");
        if (answerStation)
            Say("sent station " + std::to_string(m_ipc.SendMessageW(station.value_or(CVemoStandpunkt()))));
        return 0;
    }

    std::int32_t OnMeasure(void*)
    {
        Arrived();
        Say("received measure");
        if (std::exchange(m_hold, false)) {
            while (const std::optional<std::string> line = m_stdin.Wait()) {
                if (*line == "release")
                    break;
            }
        }
        return 1;
    }

    std::int32_t OnHeight(void*)
    {
        Arrived();
        Say("received height " + Number(m_ipc.GetReceivedReflHeight()));
        return 1; // taken
    }

    std::int32_t OnPoint(void*)
    {
        Arrived();
        const KaPoint* point = m_ipc.GetReceivedCoord();
        if (point)
            Say("received point " + std::to_string(point->GetId()) + " " + Number(point->x) + " " + Number(point->y) +
                " " + Number(point->z) + " " + wstring2string(point->GetName()));
        return 0;
    }

    std::int32_t OnList(void*)
    {
        Arrived();
        const KaPointList* list = m_ipc.GetReceivedCoordList();
        if (!list)
            return 0;
        Say("received list " + std::to_string(list->Count()));
        for (const KaPoint* point = list->First(); point; point = point->NextConst())
            Say("list point " + std::to_string(point->GetId()) + " " + Number(point->x) + " " + Number(point->y) + " " +
                Number(point->z) + " flags " + std::to_string(point->GetFlag()) + " control " +
                std::to_string(point->GetControlFlags()) + " " + wstring2string(point->GetName()));
        return 0;
    }

    CKaVemoIpc m_ipc;
    StdinLines m_stdin;
    bool m_hold = false;
    bool m_die = false;
};

} // namespace

int main(int argc, char** argv)
{
    std::string socketPath;
    std::vector<std::pair<std::string, std::string>> options;
    for (int i = 1; i + 1 < argc; i += 2)
        options.emplace_back(argv[i], argv[i + 1]);
    for (const auto& [name, value] : options) {
        if (name == "--socket")
            socketPath = value;
    }

    FakeKaVemo program(socketPath);
    for (const auto& [name, value] : options) {
        std::string rest;
        if (name == "--station") {
            const auto v = Numbers(value, 4);
            if (!v)
                return 2;
            program.station = CVemoStandpunkt(L"", (*v)[0], (*v)[1], (*v)[2], (*v)[3]);
        } else if (name == "--no-station") {
            program.answerStation = false;
        } else if (name == "--plane") {
            const auto v = Numbers(value, 4);
            if (!v)
                return 2;
            KaPlane plane;
            plane.A() = (*v)[0];
            plane.B() = (*v)[1];
            plane.C() = (*v)[2];
            plane.D() = (*v)[3];
            program.plane = plane;
        } else if (name == "--point") {
            const auto v = Numbers(value, 4, &rest);
            if (!v || (*v)[0] < 0)
                return 2;
            KaPoint* point = program.points.Add(new KaPoint(static_cast<unsigned int>((*v)[0]), (*v)[1], (*v)[2], (*v)[3]));
            point->SetName(string2wstring(rest));
        } else if (name == "--selected") {
            KaPoint* point = program.points.Find(static_cast<unsigned int>(std::atoi(value.c_str())));
            if (!point)
                return 2;
            point->SetFlag(1);
        } else if (name != "--socket") {
            return 2;
        }
    }
    if (!program.Listening()) {
        Say("cannot listen");
        return 1;
    }
    Say("listening");
    return program.Run();
}
