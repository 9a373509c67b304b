#pragma once
// The instrument as the program sets it up, for the tests: a driver binding, the instrument object, a
// receiver window that takes one measurement per data packet message and an observer of its codes.

#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaTheodolit.h"
#include "core/objects/KaObserver.h"
#include "core/util/KaTextCodec.h"
#include "platform/Registry.h"
#include "platform/Windows.h"
#include "tests/support/RecordingDispatcher.h"
#include "tests/support/TempRegistry.h"
#include "tests/support/WaitUntil.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace instrumenttest {

using std::chrono::milliseconds;

using testsupport::kPatience;

inline const std::string kDriversKey = "Software\\Dravenko\\KaVemoV9\\Drivers\\";

class MeasuringWindow {
public:
    explicit MeasuringWindow(KaTheodolit& instrument)
        : m_handle(kaplat::Windows::Create([this, &instrument](uint32_t message, kaplat::WParam, kaplat::LParam) {
            if (message == instrument.GetDataPacketMessage())
                taken.emplace_back(instrument.PopMeasurement());
            return kaplat::LParam(0);
        }))
    {
    }
    ~MeasuringWindow() { kaplat::Windows::Destroy(m_handle); }
    MeasuringWindow(const MeasuringWindow&) = delete;
    MeasuringWindow& operator=(const MeasuringWindow&) = delete;

    kaplat::WindowHandle Handle() const { return m_handle; }

    // One entry per message handled; null when the queue was empty.
    std::vector<std::unique_ptr<KaTheodolitMeasurement>> taken;

private:
    kaplat::WindowHandle m_handle;
};

class CodeRecorder : public KaObserver {
public:
    explicit CodeRecorder(KaStandardNotifier& notifier) { SetNotifyParent(&notifier); }

    std::vector<std::int32_t> codes;

protected:
    void Notify(KaNotifyEvent* event) override { codes.push_back(event->type); }
};

// A text value of a driver's registry key, set before the driver is loaded.
struct DriverSetting {
    std::string driverKey;
    std::string name;
    std::string text;
};

class InstrumentRig {
public:
    // Loads the driver module with the settings given; the window is the receiver.
    explicit InstrumentRig(const std::string& driverPath, const std::vector<DriverSetting>& settings = {})
    {
        for (const DriverSetting& setting : settings)
            kaplat::Registry::SetText(kDriversKey + setting.driverKey, setting.name, setting.text);
        driverLoaded = driver.Load(string2wstring(driverPath)) == 0;
        instrument.SetReceiver(window.Handle());
    }

    bool Connect(const std::string& port) { return instrument.Connect(string2wstring(port)) == 0; }

    // Waits for count posted messages and delivers them to the window.
    bool Deliver(std::size_t count)
    {
        const bool arrived = dispatcher.WaitFor(count, kPatience);
        dispatcher.DeliverAll();
        return arrived;
    }

    std::size_t Posted() const { return dispatcher.Pending().size(); }

    // In this order: the registry file goes last, after the driver wrote its settings into it.
    kasotest::TempRegistry reg;
    testsupport::RecordingDispatcher dispatcher;
    CVemoDriver driver;
    bool driverLoaded = false;
    KaTheodolit instrument{&driver};
    MeasuringWindow window{instrument};
    CodeRecorder observer{instrument};
};

} // namespace instrumenttest
