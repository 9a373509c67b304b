// Harnesses of the readers outside the core library: the registry file, the frames and payloads between the
// two programs, the project file, the point file "SendtoLeica.txt" and the CAD host's DXF reader.

#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"
#include "app/ui/sheet/KaPointTextFile.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/DxfReader.h"
#include "platform/Registry.h"
#include "vemotools/ipc/KaIpcDelivery.h"
#include "vemotools/ipc/KaIpcFrame.h"
#include "vemotools/ipc/KaIpcFrameReader.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Walks the keys below path and reads every value, as the programs look their settings up; calls counts
// the registry reads, each of which reads the whole file again.
void ReadKeys(const std::string& path, int& calls)
{
    if (++calls > 200)
        return;
    const auto key = kaplat::Registry::ReadKey(path);
    if (!key)
        return;
    for (const kaplat::Registry::Value& value : key->values) {
        kaplat::Registry::GetText(path, value.name);
        kaplat::Registry::GetNumber(path, value.name);
        kaplat::Registry::GetBinary(path, value.name);
    }
    for (const std::string& sub : key->subKeys)
        ReadKeys(path.empty() ? sub : path + "\\" + sub, calls);
}

// Both ends of a local stream connection; the reading end does not block.
struct SocketPair {
    SocketPair()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            std::abort();
        ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
        ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    }
    ~SocketPair()
    {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    SocketPair(const SocketPair&) = delete;
    SocketPair& operator=(const SocketPair&) = delete;

    int ends[2] = {-1, -1};
};

// Takes the frames that have arrived and decodes each message as the endpoints do; the last status.
KaIpcFrameReader::Status TakeFrames(KaIpcFrameReader& reader, int fd)
{
    for (;;) {
        KaIpcFrame frame;
        const KaIpcFrameReader::Status status = reader.Read(fd, frame);
        if (status != KaIpcFrameReader::Status::Frame)
            return status;
        if (frame.skipped)
            continue;
        if (frame.kind == KaIpcFrame::Acknowledge) {
            frame.AcknowledgesHandled();
            continue;
        }
        KaIpcDelivery delivery(::getpid(), frame.id, frame.payload);
        delivery.Decode();
    }
}

} // namespace

// The registry file as every access reads it; a malformed one is set aside, and that copy is removed.
KAVEMO_FUZZ_TARGET(registry)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    const std::string own = std::getenv("KAVEMO_REGISTRY");
    const std::string path = workspace.Write("fuzzed.reg", data, size);
    // Nobody writes the file meanwhile: a malformed one need not be waited for.
    static const auto settle = kaplat::Registry::SetSettleWait(std::chrono::milliseconds(0));
    (void)settle;
    ::setenv("KAVEMO_REGISTRY", path.c_str(), 1);
    int calls = 0;
    ReadKeys("", calls);
    ::setenv("KAVEMO_REGISTRY", own.c_str(), 1);
    workspace.Remove("fuzzed.reg.bad");
    workspace.Remove("fuzzed.reg.lock");
    return 0;
}

// The bytes arrive on a connection in pieces of at most the socket's room, as a peer's would.
KAVEMO_FUZZ_TARGET(ipc)
{
    const SocketPair pair;
    KaIpcFrameReader reader;
    std::size_t sent = 0;
    KaIpcFrameReader::Status status = KaIpcFrameReader::Status::Pending;
    while (sent < size && status == KaIpcFrameReader::Status::Pending) {
        const ssize_t n = ::send(pair.ends[1], data + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += static_cast<std::size_t>(n);
        status = TakeFrames(reader, pair.ends[0]);
    }
    ::shutdown(pair.ends[1], SHUT_WR);
    while (status == KaIpcFrameReader::Status::Pending || status == KaIpcFrameReader::Status::Frame)
        status = TakeFrames(reader, pair.ends[0]);
    return 0;
}

// A project file with its point files missing, read with its points as the program opens a project.
KAVEMO_FUZZ_TARGET(project)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("Projekt.vpx", data, size);
    KaVemoAppSettings settings;
    CVemoProject project(&settings);
    project.Load(workspace.WidePath("Projekt.vpx").c_str(), true);
    return 0;
}

// The rows of the file and the points made of them, beside the points of a project.
KAVEMO_FUZZ_TARGET(sendtoleica)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    const std::string path = workspace.Write("SendtoLeica.txt", data, size);
    std::vector<KaPointTextRow> rows;
    if (!ReadPointTextFile(path, rows))
        return 0;
    KaPointList project;
    project.Add(KaPoint(7, 1.0, 2.0, 3.0));
    std::vector<KaPointLineProblem> refused;
    MakeSendToLeicaPoints(rows, project, &refused);
    return 0;
}

KAVEMO_FUZZ_TARGET(dxf)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    const std::string path = workspace.Write("fuzz.dxf", data, size);
    std::wstring error;
    std::size_t skipped = 0;
    cadhost::DxfReader::Read(path, &error, &skipped);
    return 0;
}
