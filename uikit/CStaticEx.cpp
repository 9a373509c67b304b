/*
 * Extends a label with font, colour and link state. The font and palette setters copy the current
 * value, change one property and set it back, so bold and underline can be combined in either
 * order.
 */
#include "uikit/CStaticEx.h"

#include "core/util/KaTextCodec.h"
#include "platform/UrlOpener.h"

#include <QMouseEvent>
#include <QPalette>

CStaticEx::CStaticEx(QWidget* parent) : QLabel(parent) {}

void CStaticEx::SetBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void CStaticEx::SetTextColor(std::uint32_t rgb)
{
    QPalette p = palette();
    // Unpacks the bytes from the top down: 0xFF8000 gives red 255, green 128, blue 0.
    p.setColor(QPalette::WindowText, QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)));
    setPalette(p);
}

void CStaticEx::SetWindowText(const std::wstring& text)
{
    const QString shown = QString::fromStdWString(text);
    if (this->text() != shown)
        setText(shown);
}

void CStaticEx::SetLink(bool link, const std::wstring& address)
{
    m_link = link;
    m_address = address;
    QFont f = font();
    f.setUnderline(link);
    setFont(f);
    setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CStaticEx::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the label does not open the link, so the user can drag away to cancel.
    if (m_link && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // Without an address the label's own text is opened.
        kaplat::UrlOpener::Open(wstring2string(m_address.empty() ? text().toStdWString() : m_address));
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}
