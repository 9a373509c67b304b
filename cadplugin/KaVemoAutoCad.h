#pragma once
// The plug-in's one controller: owns the endpoint to the main program and the stamp database, types points
// that the main program sends into the running command, draws the point lists it sends, sets the UCS from its
// plane and keeps its station. Its operations serve the plug-in's commands (KaVemoCommands.h), the ribbon and
// the drawing commands built on it.
//
// One controller is installed at a time (Instance); the module installs its own at start. Host's thread only:
// the endpoint's messages are handled when the host sees its descriptor readable, and re-entrantly inside the
// controller's own sends (a request's answer has been handled when the request returns).

#include "cadhost/AcGePoint3d.h"
#include "vemotools/ipc/KaVemoResult.h"
#include "core/objects/LinkHdl.h"
#include "core/points/KaPoint.h"
#include "vemotools/cad/KaCadPointStempelDatabase.h"
#include "vemotools/ipc/KasoIpcComm.h"

#include <functional>
#include <optional>
#include <string>

class KaVemoAutoCad : public LinkHdl {
public:
    // Shows a reflector height received from the main program (metres); the ribbon installs one.
    using ReflHeightView = std::function<void(double metres)>;
    // Shows the stamps of the database for the user to choose from; the ribbon installs one.
    using StampListView = std::function<void(const KaCadPointStempelDatabase& stamps)>;

    // Operations that return an int give a KaVemoResult.

    // Binds the endpoint's receive Links and reads the stamp database from the registry; the endpoint stays
    // closed until Reconnect. socketPath null: the main program's standard socket.
    explicit KaVemoAutoCad(const wchar_t* socketPath = nullptr);
    // Saves the stamp database to the registry and closes the endpoint.
    virtual ~KaVemoAutoCad();
    KaVemoAutoCad(const KaVemoAutoCad&) = delete;
    KaVemoAutoCad& operator=(const KaVemoAutoCad&) = delete;

    // The installed controller; one must be installed.
    static KaVemoAutoCad& Instance();
    static bool HasInstance();
    // Installs controller (null: none) and returns the one before.
    static KaVemoAutoCad* SetInstance(KaVemoAutoCad* controller);

    // Closes the endpoint and opens it again (the main program may be absent; each send tries again), and has
    // the host watch it. Returns KaVemoDone.
    int Reconnect();
    // Whether the endpoint is connected to the main program now.
    bool IsConnected() const { return m_ipc.IsConnected(); }
    // Says on the command line why the main program did not take the last message: it does not run, or it did
    // not answer.
    void SayMainProgramUnreachable() const;
    // Asks the main program to measure (ALL); the point comes later as a typed point. Returns KaVemoDone; a main
    // program that did not take the request is reported on the command line.
    int MeasureAll();
    // Types text into the command line: KaVemoDone when the host took it.
    int InjectCommandText(const std::wstring& text);
    // Sends a point picked in the drawing (world coordinates, metres). 0 when the main program did not take it;
    // then the main program is started when it is not running (not again within 10 s).
    int SendPickedPoint(double x, double y, double z);
    // Sends the block references of model space as points: position, block name, control flags X, Y, Z and
    // flag-word bit 4. Returns KaVemoDone; a main program that did not take them is reported on the command line.
    int ExportBlocks();
    // Asks whether all or only the selected points are wanted, then requests the main program's point list,
    // which is drawn when it arrives. Returns KaVemoDone, also when the prompt was cancelled; a main program that
    // did not take the request is reported on the command line.
    int RequestCoordList();
    // Requests the main program's projection plane; the UCS is set from it when it arrives. Returns KaVemoDone; a main
    // program that did not take the request is reported on the command line.
    int RequestCurrentPlane();
    // Requests the station and returns its position (world coordinates) as the main program answers it. Nothing
    // when no station came with the answer (then it says so on the command line): a station received earlier
    // may be out of date.
    std::optional<KaPoint> GetStationPoint();
    // Sends a reflector height (metres) to the main program; nothing is sent while a received height is being
    // shown, so that a height never echoes between the two programs. True when the main program took it.
    bool SendReflHeight(double metres);

    // Runs the point-number dialog with the drawing's layers; when the user confirms, shows the new stamp list.
    void EditPointNumberFormat();
    // Shows the stamps in the stamp list (when one is installed).
    void FillStampCombo();

    KaCadPointStempelDatabase& StampDatabase() { return m_stamps; }
    KasoIpcComm& Endpoint() { return m_ipc; }
    bool SelectedOnly() const { return m_selectedOnly; }
    void SetReflHeightView(ReflHeightView view) { m_reflHeightView = std::move(view); }
    void SetStampListView(StampListView view) { m_stampListView = std::move(view); }

    // Link handlers: called by the endpoint with itself as argument; a KaVemoResult (KaVemoFailed when the payload
    // could not be read or its values are refused, see KaReceivedValues.h; a refusal is told on the command
    // line). Points of a list that are refused are told and left out, the others drawn. A single point is typed
    // into the running command; at the command prompt, where no command takes it, it is drawn as a point of a list.
    std::int32_t OnReceivedCoord(void* endpoint);
    std::int32_t OnReceivedCoordList(void* endpoint);
    std::int32_t OnReceivedPlane(void* endpoint);
    std::int32_t OnReceivedStationPoint(void* endpoint);
    std::int32_t OnReceivedReflHeight(void* endpoint);

private:
    void Watch();

    KasoIpcComm m_ipc;
    bool m_selectedOnly = false; // draw only the selected points of a received list
    bool m_wcsToUcs = true;      // type received points in user coordinates
    KaCadPointStempelDatabase m_stamps;
    KaVemoIpcStationPoint m_station;
    bool m_stationArrived = false; // a station came since the last request
    bool m_stationRefused = false; // one came and was refused (and told)
    ReflHeightView m_reflHeightView;
    StampListView m_stampListView;
    bool m_showingReflHeight = false;
    int m_watch = 0; // the host's watch of the endpoint, 0 when none
};
