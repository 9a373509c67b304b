#pragma once
// The info page: the program's logo, name and version, the maker's texts and links, the versions of the
// program's modules and the instrument driver's version text, and a list of time-stamped status messages.
// User-interface thread only.

#include "core/util/KaVemoHelp.h"
#include "uikit/ETSLayoutPropertyPage.h"

#include <string>

class CStaticEx;
class QLabel;
class QListWidget;

class CPropPageInfo : public ETSLayoutPropertyPage {
public:
    enum ControlId : int {
        IdGrey = 1155,
        IdTitle = 1171,
        IdMaker = 1172,
        IdWebLink = 1173,
        IdMailLink = 1174,
        IdLogo = 1232,
        IdStatus = 1234,
    };

    CPropPageInfo();
    ~CPropPageInfo() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;

    // Shows the page first when it was never shown, sounds the exclamation and adds the text with the time
    // of day ("%H:%M:%S : ") to the status list, which keeps its lines sorted.
    void AddStatusMessage(const std::wstring& text);
    // The module versions and the driver's version text, one per line.
    static std::wstring VersionText();

private:
    KaVemoHelp m_help{9};
    QLabel* m_logo = nullptr;
    CStaticEx* m_title = nullptr;
    CStaticEx* m_web = nullptr;
    CStaticEx* m_mail = nullptr;
    CStaticEx* m_maker = nullptr;
    CStaticEx* m_grey = nullptr;
    QListWidget* m_status = nullptr;
    std::int32_t m_initialized = 0;
};
