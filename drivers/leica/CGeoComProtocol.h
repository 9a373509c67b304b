#pragma once
// The GeoCOM/GSI driver: GeoCOM requests for the command types, GeoCOM replies and GSI data into
// measurement records, reports of instrument return codes.

#include "drivers/common/KaVemoProtocol.h"
#include "drivers/leica/CGeoComJoystick.h"
#include "drivers/leica/CGeoComRPCStack.h"
#include "drivers/leica/CGeoComReporter.h"
#include "drivers/leica/CGeoComSettings.h"

class CGeoComProtocol : public KaVemoProtocol {
public:
    static constexpr const char* kBanner = "DrvVemoLeica [LEICA-GeoCOM] Version 1.0.0 (C) 2004-2024 Dravenko.";
    // Distance modes of the measurement request.
    enum DistanceMode { kAnglesOnly = 1, kDefaultDistance = 2 };

    CGeoComSettings& Settings() override { return m_settings; }
    std::optional<std::string> ControlCommand(uint32_t type, void* param) override;
    int32_t Convert(const char* text, MeasurementRecord& record, int32_t mode, int32_t& offset) override;
    // The protocol alone shows no dialog; the module runs its settings dialog here.
    int32_t Configure() override { return 0; }
    std::size_t CommandBufferSize() const override { return 512; }

    const CGeoComRPCStack& Pending() const { return m_pending; }
    const CGeoComReporter& Reporter() const { return m_reporter; }

private:
    CGeoComSettings m_settings;
    CGeoComRPCStack m_pending;
    CGeoComReporter m_reporter;
    CGeoComJoystick m_joystick;
    bool m_lastWasGsi = false;
};
