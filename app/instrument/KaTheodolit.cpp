#include "app/instrument/KaTheodolit.h"

#include "app/instrument/CVemoDriver.h"
#include "drivers/common/VemoApi.h"
#include "drivers/common/VemoRecordCheck.h"
#include "platform/RegisteredMessages.h"

#include "platform/DebugOutput.h"

#include <cstring>

KaTheodolit::KaTheodolit(CVemoDriver* driver)
    : SerialComm(BufferSize)
    , m_driver(driver)
    , m_dataPacketMessage(kaplat::RegisteredMessages::Register("KaVemoDataPacket"))
    , m_linkFaultMessage(kaplat::RegisteredMessages::Register("KaVemoLinkFault"))
{
    m_stopEventIndex = AddEvent(Link(this, &KaTheodolit::OnStopEvent), false, false);
    m_thread = std::thread([this] { WaitFirstN(m_stopEventIndex, GetWaitTimeout()); });
}

KaTheodolit::~KaTheodolit()
{
    Shutdown();
}

std::int32_t KaTheodolit::OnStopEvent(void*)
{
    return 1;
}

void KaTheodolit::Notify(std::int32_t code)
{
    KaNotifyEvent event{code, this, nullptr};
    NotifyObservers(&event, nullptr);
}

bool KaTheodolit::LoadDriver(const std::wstring& path)
{
    const bool loaded = m_driver && m_driver->Load(path) == 0;
    // A driver swapped while the port is open must cut the records it reads.
    SetTerminator(m_driver ? m_driver->GetTerminator() : 0);
    Notify(loaded ? NotifyConnected : NotifyDisconnected);
    return loaded;
}

void KaTheodolit::GetDeviceInfo(DeviceInfo& info) const
{
    std::memset(&info, 0, sizeof info);
    if (!m_driver)
        return;
    m_driver->GetDeviceInfo(info);
    if (!m_laserOn)
        info.parallelOffset = 0.0;
}

std::int32_t KaTheodolit::Connect(const std::wstring& portName)
{
    // A port that did not open leaves none open: the state of a line before it is past, and the observers
    // hear that the port is closed.
    const auto refused = [this] {
        m_watch.Reset();
        Notify(NotifyDisconnected);
        return -1;
    };
    if (!OpenComm(portName))
        return refused();
    if (const int error = Port().Configure(GetDCB()); error != 0) {
        kaplat::DebugOutput::Write("Serial link: the port cannot take its line settings\n");
        CloseComm();
        SetOpenError(error);
        return refused();
    }
    m_portName = portName;
    m_watch.Reset();
    InitInstrument();
    SetTerminator(m_driver ? m_driver->GetTerminator() : 0);
    DoReadComm();
    Notify(NotifyConnected);
    return 0;
}

std::int32_t KaTheodolit::Disconnect()
{
    const std::int32_t result = CloseComm();
    Notify(NotifyDisconnected);
    return result;
}

void KaTheodolit::SetSerialConfig(const kaplat::Dcb& dcb)
{
    SetDCB(dcb);
}

bool KaTheodolit::ApplySerialConfig(const kaplat::Dcb& dcb)
{
    SetDCB(dcb);
    return ApplyCommState();
}

std::int32_t KaTheodolit::Shutdown()
{
    SignalEvent(m_stopEventIndex);
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
    Disconnect();
    return 0;
}

bool KaTheodolit::SendCommand(std::uint32_t type, void* param, bool answered)
{
    if (!IsOpen())
        return false;
    std::string text = GetControlCommand(type, param);
    if (text.empty())
        return true;
    // Before the text goes out, so that its answer cannot come first.
    if (answered)
        m_watch.Requested(type, KaClock::Now());
    WriteComm(text.c_str());
    std::lock_guard lock(m_sentLock);
    m_sentLink.Call(&text);
    return true;
}

void KaTheodolit::SetSentLink(const Link& link)
{
    std::lock_guard lock(m_sentLock);
    m_sentLink = link;
}

std::string KaTheodolit::GetControlCommand(std::uint32_t type, void* param) const
{
    if (!m_driver)
        return {};
    return m_driver->GetControlCommand(type, param).value_or(std::string());
}

std::int32_t KaTheodolit::InitInstrument()
{
    return SendCommand(vemo::kInitialise, nullptr) ? 0 : -1;
}

bool KaTheodolit::CanSwitchLaser() const
{
    return m_driver && (m_driver->GetCapabilities() & vemo::kCapLaser) != 0;
}

std::int32_t KaTheodolit::SetLaser(bool on)
{
    if (!CanSwitchLaser())
        return -1;
    std::int32_t value = on ? 1 : 0;
    SendCommand(vemo::kLaser, &value);
    // Stored before the observers hear of it, so that they see the offset of the new state.
    m_laserOn = value;
    Notify(on ? NotifyLaserOn : NotifyLaserOff);
    return 0;
}

std::int32_t KaTheodolit::PositionTelescope(double a, double b, bool relative)
{
    if (!IsOpen())
        return -1;
    if (!m_driver)
        return 0;
    double values[2] = {a, b};
    return SendCommand(relative ? vemo::kMoveRelative : vemo::kPositionAbsolute, values) ? 0 : -1;
}

std::int32_t KaTheodolit::TriggerMeasurement(std::int32_t kind)
{
    static constexpr std::uint32_t Types[] = {vemo::kMeasureAngles, vemo::kMeasureDistance, vemo::kMeasureAll};
    if (kind < MeasureAngles || kind > MeasureAll)
        return -1;
    return SendCommand(Types[kind], nullptr, true) ? 0 : -1;
}

std::int32_t KaTheodolit::StartPowerSearch()
{
    return SendCommand(vemo::kSearchTarget, nullptr) ? 0 : -1;
}

std::int32_t KaTheodolit::SetTracking(bool on)
{
    std::int32_t value = on ? 1 : 0;
    return SendCommand(vemo::kTargetLock, &value) ? 0 : -1;
}

void KaTheodolit::SetMainWindow(kaplat::WindowHandle window)
{
    m_mainWindow = window;
    GetControlCommand(vemo::kReportWindow, window);
    // Failures met while no window was there to hear of them.
    if (window && m_watch.HasFaults())
        PostLinkFault();
}

void KaTheodolit::SetAnswerTimeout(std::chrono::milliseconds timeout)
{
    m_watch.SetAnswerTimeout(timeout);
}

std::chrono::milliseconds KaTheodolit::GetAnswerTimeout() const
{
    return m_watch.GetAnswerTimeout();
}

std::vector<KaLinkWatch::Fault> KaTheodolit::HandleLinkFaults()
{
    std::vector<KaLinkWatch::Fault> faults = m_watch.TakeFaults();
    if (m_watch.GetState() == KaLinkWatch::State::DeviceGone && IsOpen())
        Disconnect();
    return faults;
}

void KaTheodolit::PostLinkFault()
{
    if (const kaplat::WindowHandle window = m_mainWindow.load())
        kaplat::Windows::Post(window, m_linkFaultMessage, 0, 0);
}

void KaTheodolit::CheckAnswer()
{
    if (!m_watch.IsWaiting() || !m_watch.Check(KaClock::Now()))
        return;
    // A driver that matches replies to requests takes their answers as late from now on.
    GetControlCommand(vemo::kGiveUpRequests, nullptr);
    PostLinkFault();
}

std::int32_t KaTheodolit::OnLineLost()
{
    kaplat::DebugOutput::Write("Serial link: the device is gone\n");
    if (m_watch.LineGone())
        PostLinkFault();
    return 0;
}

std::int32_t KaTheodolit::OnTimeout()
{
    CheckAnswer();
    return 0;
}

std::int32_t KaTheodolit::OnAfterRead()
{
    CheckAnswer();
    return 0;
}

std::int32_t KaTheodolit::OnWriteQueueEmpty()
{
    CheckAnswer();
    return 0;
}

void KaTheodolit::SetStation(const CVemoStandpunkt& station)
{
    m_station = station;
    m_orientation.SetValid(false);
    Notify(NotifyStationSet);
}

void KaTheodolit::SetOrientation(const KaVemoOrientation& orientation)
{
    m_orientation = orientation;
    Notify(NotifyOrientationSet);
}

void KaTheodolit::ResetOrientation()
{
    m_orientation.SetValid(false);
    Notify(NotifyOrientationSet);
}

kaplat::WindowHandle KaTheodolit::SetReceiver(kaplat::WindowHandle window)
{
    return m_receiver.exchange(window);
}

KaTheodolitMeasurement* KaTheodolit::PopMeasurement()
{
    return m_measurements.Pop().release();
}

std::int32_t KaTheodolit::GetMeasurementCount() const
{
    return m_measurements.GetCountLocked();
}

void KaTheodolit::DiscardMeasurements()
{
    m_measurements.Clear();
}

void KaTheodolit::QueueMeasurement(std::unique_ptr<KaTheodolitMeasurement> measurement)
{
    if (!m_measurements.Push(std::move(measurement)))
        return;
    if (const kaplat::WindowHandle receiver = m_receiver.load())
        kaplat::Windows::Post(receiver, m_dataPacketMessage, 0, 0);
}

void KaTheodolit::QueueMeasurement(KaTheodolitMeasurement* measurement)
{
    QueueMeasurement(std::unique_ptr<KaTheodolitMeasurement>(measurement));
}

std::int32_t KaTheodolit::OnLineReceived()
{
    m_line.clear();
    for (std::int32_t c = GetChar(); c >= 0; c = GetChar())
        m_line += static_cast<char>(c);

    // A line may hold more than one record (labels of two points in one block): each is taken, and the line is
    // acknowledged once.
    bool acknowledge = false;
    std::int32_t cursor = 0;
    for (;;) {
        auto measurement = std::make_unique<KaTheodolitMeasurement>();
        const std::int32_t before = cursor;
        const std::int32_t result = m_driver ? m_driver->Convert(m_line.c_str(), &measurement->Record(), -1, &cursor) : 0;
        acknowledge = TakeRecord(std::move(measurement)) || acknowledge;
        const bool more = result >= 0 && (result & vemo::kMoreRecords);
        if (!more || cursor <= before || cursor >= static_cast<std::int32_t>(m_line.size()))
            break;
    }
    if (acknowledge)
        SendCommand(vemo::kAcknowledge, nullptr);
    return 0;
}

bool KaTheodolit::TakeRecord(std::unique_ptr<KaTheodolitMeasurement> measurement)
{
    MeasurementRecord& record = measurement->Record();
    // The driver has dropped impossible values already; what a driver let through is dropped here.
    VemoRecordCheck::Refuse(record);
    const std::uint32_t flags = record.flags;
    if (flags == 0)
        return false;
    // Every record the driver read is acknowledged, also one whose values are not taken, so that the
    // instrument does not wait for it; a record that reports the instrument's error is not.
    const bool acknowledge = !(flags & vemo::kInstrumentError);
    if (flags & vemo::kLateAnswer) {
        m_watch.LateAnswerArrived();
        m_watch.Tell(KaLinkWatch::Notice::LateAnswerIgnored, record);
        PostLinkFault();
        return acknowledge;
    }
    // A record answers a request, also one that reports the instrument's error or holds no value.
    const KaLinkWatch::Arrival arrival = m_watch.RecordArrived((flags & vemo::kAnswersRequest) != 0);
    if (arrival.endsNoAnswer)
        PostLinkFault();
    // The values not taken are told; what is left of the record is a measurement when it holds a measured
    // value.
    if (flags & vemo::kRefused) {
        m_watch.Tell(KaLinkWatch::Notice::ValuesRefused, record);
        PostLinkFault();
        if (!VemoRecordCheck::HasMeasuredValue(record))
            return acknowledge;
    }
    // What tells the link only; a matched answer without any value is no measurement.
    record.flags &= ~std::uint32_t(vemo::kAnswersRequest | vemo::kRefused);
    if (record.flags == 0)
        return acknowledge;
    measurement->SetLate(arrival.late);
    QueueMeasurement(std::move(measurement));
    return acknowledge;
}
