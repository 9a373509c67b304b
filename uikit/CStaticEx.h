#pragma once
// A static text that can be bold, coloured, and a link that opens its address (a web page, or "mailto:")
// when clicked, with a pointing-hand cursor.

#include "uikit/UiKitExport.h"

#include <QLabel>

#include <cstdint>
#include <string>

class UIKIT_API CStaticEx : public QLabel {
public:
    explicit CStaticEx(QWidget* parent = nullptr);

    void SetBold(bool bold);
    // 0xRRGGBB.
    void SetTextColor(std::uint32_t rgb);
    void SetWindowText(const std::wstring& text);
    // Link mode: the text is underlined and a click opens the address.
    void SetLink(bool link, const std::wstring& address = {});
    const std::wstring& GetLinkAddress() const { return m_address; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_link = false;
    std::wstring m_address;
};
