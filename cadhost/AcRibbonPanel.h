#pragma once
// A panel of a ribbon tab, showing its source.

#include "cadhost/AcRibbonPanelSource.h"

class AcRibbonPanel {
public:
    const std::wstring& id() const { return m_id; }
    void setId(const std::wstring& id) { m_id = id; }
    AcRibbonPanelSource* source() const { return m_source.get(); }
    void setSource(std::unique_ptr<AcRibbonPanelSource> source) { m_source = std::move(source); }

private:
    std::wstring m_id;
    std::unique_ptr<AcRibbonPanelSource> m_source;
};
