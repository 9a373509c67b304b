#pragma once
// The instrument: the serial link to the total station with its communication thread. Received records
// become measurements through the driver, queued for the user interface and announced to the current
// receiver window; the user's actions go out as the driver's command texts.

#include "app/instrument/CThreadMessageQueue.h"
#include "app/instrument/KaLinkWatch.h"
#include "app/instrument/KaTheodolitMeasurement.h"
#include "app/instrument/KaVemoOrientation.h"
#include "app/instrument/SerialComm.h"
#include "core/objects/KaStandardNotifier.h"
#include "platform/Dcb.h"
#include "platform/Windows.h"
#include "vemotools/CVemoStandpunkt.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CVemoDriver;
struct DeviceInfo;

// Every operation but the line handler belongs to the user-interface thread; the communication thread only
// handles completions, converts records, queues measurements and acknowledges them.
class KaTheodolit final : public SerialComm, public KaStandardNotifier {
public:
    // Codes the observers hear as the event type.
    static constexpr std::int32_t NotifyConnected = 0; // also: a driver was loaded
    static constexpr std::int32_t NotifyDisconnected = 1; // also: a driver could not be loaded
    static constexpr std::int32_t NotifyLaserOn = 2;
    static constexpr std::int32_t NotifyLaserOff = 3;
    static constexpr std::int32_t NotifyStationSet = 4;
    static constexpr std::int32_t NotifyOrientationSet = 5;

    // Kinds of TriggerMeasurement.
    static constexpr std::int32_t MeasureAngles = 0;
    static constexpr std::int32_t MeasureDistance = 1;
    static constexpr std::int32_t MeasureAll = 2;

    static constexpr std::int32_t BufferSize = 10000;

    // The binding is not owned and must outlive the object. Starts the communication thread; the port stays
    // closed.
    explicit KaTheodolit(CVemoDriver* driver);
    // Ends the communication thread and closes the port; the measurements still queued go with the queue.
    ~KaTheodolit() override;

    // Loads the driver module: true and observers hear 0, or false and they hear 1. An open port takes the
    // new driver's record terminator at once.
    bool LoadDriver(const std::wstring& path);
    CVemoDriver* GetDriver() const { return m_driver; }
    // The driver's record; while the laser is off the parallel offset is 0. All zero without a driver.
    void GetDeviceInfo(DeviceInfo& info) const;

    // Opens the port in its own line settings, sends the driver's initialisation, cuts records at the
    // driver's terminator and starts reading; observers hear 0. -1, with the port closed, when the port
    // cannot be opened or cannot take those settings; GetOpenError says why, the link's state is Ok again (the
    // line that went before is past) and observers hear 1.
    std::int32_t Connect(const std::wstring& portName);
    // Closes the port; observers hear 1. Returns 1.
    std::int32_t Disconnect();
    // The port last opened by Connect.
    const std::wstring& GetComPort() const { return m_portName; }
    // Takes the line settings without putting them into force.
    void SetSerialConfig(const kaplat::Dcb& dcb);
    // Takes the line settings and puts them into force; false when the port is closed or cannot take them.
    bool ApplySerialConfig(const kaplat::Dcb& dcb);
    // Ends the communication thread, then disconnects. Returns 0.
    std::int32_t Shutdown();

    // Commands: each sends the driver's text for its command type; a type without text sends nothing.
    // 0, or -1 when the port is closed.
    std::int32_t InitInstrument();
    // 0, or -1 when the driver cannot switch the laser; observers hear 2 (on) or 3 (off).
    std::int32_t SetLaser(bool on);
    bool IsLaserOn() const { return m_laserOn; }
    // a, b: horizontal direction and zenith angle in gon, or the two motion rates when relative. 0, also
    // without a driver; -1 when the port is closed.
    std::int32_t PositionTelescope(double a, double b, bool relative);
    // MeasureAngles, MeasureDistance or MeasureAll: 0; -1 for any other kind and when the port is closed.
    std::int32_t TriggerMeasurement(std::int32_t kind);
    // The target search and the target lock of an instrument with motors: 0; -1 when the port is closed.
    std::int32_t StartPowerSearch();
    std::int32_t SetTracking(bool on);
    // Tells the driver where to send its reports; the link's failures are announced there too.
    void SetMainWindow(kaplat::WindowHandle window);
    bool CanSwitchLaser() const;
    // The driver's text; empty without a driver or when it has none for the type.
    std::string GetControlCommand(std::uint32_t type, void* param) const;
    // Called with every text queued for the port (a const std::string*, valid for the call), on the thread
    // that sent it: the user-interface thread for commands, the communication thread for acknowledgements.
    // Any thread may set it; an empty Link ends the calls. It must not wait for the user-interface thread.
    void SetSentLink(const Link& link);

    // Copies the station and makes the orientation invalid; observers hear 4.
    void SetStation(const CVemoStandpunkt& station);
    // Observers hear 5.
    void SetOrientation(const KaVemoOrientation& orientation);
    void ResetOrientation();
    const CVemoStandpunkt& GetStation() const { return m_station; }
    const KaVemoOrientation& GetOrientation() const { return m_orientation; }
    bool IsOriented() const { return m_orientation.IsValid(); }

    // The registered message "KaVemoDataPacket", posted once per queued measurement to the receiver.
    std::uint32_t GetDataPacketMessage() const { return m_dataPacketMessage; }
    // Makes window the receiver (null: none) and returns the previous one.
    kaplat::WindowHandle SetReceiver(kaplat::WindowHandle window);
    kaplat::WindowHandle GetReceiver() const { return m_receiver.load(); }
    // The oldest queued measurement, which the caller then owns (and best holds in a std::unique_ptr at
    // once); null when none is queued.
    KaTheodolitMeasurement* PopMeasurement();
    std::int32_t GetMeasurementCount() const;
    void DiscardMeasurements();
    // Queues the measurement and posts the data packet message to the receiver, if any. A null measurement
    // is not queued.
    void QueueMeasurement(std::unique_ptr<KaTheodolitMeasurement> measurement);
    // The same for a measurement made with new, which the queue takes over.
    void QueueMeasurement(KaTheodolitMeasurement* measurement);

    // Failures of the link. A measurement request waits for a record at most the answer wait time; a request
    // without an answer, and a line that goes away, are failures: the registered message "KaVemoLinkFault"
    // is posted to the main window for each, and for a record that ends a NoAnswer state. A request without an
    // answer is given up (the driver hears command type kGiveUpRequests): an answer the driver knows as late
    // is not taken, any other record that follows it is queued marked late. An answer known as late, and a
    // reply whose values were refused, are told the same way as notices.
    void SetAnswerTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds GetAnswerTimeout() const;
    std::uint32_t GetLinkFaultMessage() const { return m_linkFaultMessage; }
    KaLinkWatch::State GetLinkState() const { return m_watch.GetState(); }
    // True while a measurement request waits for its answer.
    bool IsWaitingForAnswer() const { return m_watch.IsWaiting(); }
    // On the link fault message: the failures since the last call, oldest first. A line that went away has its
    // port closed here (observers hear 1), so that the device is free when it comes back.
    std::vector<KaLinkWatch::Fault> HandleLinkFaults();

    // Converts the records of the line that just arrived, acknowledges the line and queues the measurements;
    // values not taken and a late answer are told, and a reply that holds no measured value is dropped.
    std::int32_t OnLineReceived() override;
    std::int32_t OnLineLost() override;
    // The communication thread looks at the wait for an answer whenever it wakes.
    std::int32_t OnTimeout() override;
    std::int32_t OnAfterRead() override;
    std::int32_t OnWriteQueueEmpty() override;

private:
    // Checks, tells and queues one record of a line; true when the line is to be acknowledged for it.
    bool TakeRecord(std::unique_ptr<KaTheodolitMeasurement> measurement);
    std::int32_t OnStopEvent(void*);
    void Notify(std::int32_t code);
    // Queues the driver's text for the command type when there is one; false when the port is closed.
    // answered: the request waits for a record.
    bool SendCommand(std::uint32_t type, void* param, bool answered = false);
    void CheckAnswer();
    void PostLinkFault();

    KaVemoOrientation m_orientation;
    CVemoStandpunkt m_station;
    CVemoDriver* m_driver;
    std::wstring m_portName;
    std::uint32_t m_dataPacketMessage;
    std::uint32_t m_linkFaultMessage;
    std::atomic<kaplat::WindowHandle> m_receiver{nullptr};
    std::atomic<kaplat::WindowHandle> m_mainWindow{nullptr};
    KaLinkWatch m_watch;
    std::int32_t m_laserOn = 0;
    std::int32_t m_stopEventIndex = -1;
    CThreadMessageQueue<KaTheodolitMeasurement> m_measurements; // oldest first
    std::mutex m_sentLock;
    Link m_sentLink; // guarded by m_sentLock
    std::string m_line;                 // the record being converted, on the communication thread
    std::thread m_thread;
};
