#pragma once
// Receives the host's ribbon events for the plug-in's panel and hands them to its builder. While disabled
// (the builder rebuilding the stamp list) the host delivers no event to it.

#include "cadhost/AcRibbonReactor.h"

class KaRibbonBuilder;

class KaRibbonReactor : public AcRibbonReactor {
public:
    // The builder must outlive the reactor.
    explicit KaRibbonReactor(KaRibbonBuilder& builder) : m_builder(builder) {}

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    bool isItemExecutedEnabled() const override { return m_enabled; }
    bool isTextBoxChangedEnabled() const override { return m_enabled; }
    void onItemExecuted(AcRibbonItem* item) override;
    void onTextBoxChanged(AcRibbonItem* textBox, const std::wstring& text) override;

private:
    KaRibbonBuilder& m_builder;
    bool m_enabled = true;
};
