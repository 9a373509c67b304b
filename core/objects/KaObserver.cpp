#include "core/objects/KaObserver.h"

#include "core/objects/KaStandardNotifier.h"

KaObserver::KaObserver() = default;

KaObserver::KaObserver(const Link& link) : m_link(link) {}

KaObserver::KaObserver(KaStandardNotifier* notifier)
{
    SetNotifyParent(notifier);
}

KaObserver::KaObserver(KaStandardNotifier* notifier, const Link& link) : m_link(link)
{
    SetNotifyParent(notifier);
}

KaObserver::KaObserver(const KaObserver& other) : m_link(other.m_link) {}

KaObserver& KaObserver::operator=(const KaObserver& other)
{
    m_link = other.m_link;
    return *this;
}

KaObserver::~KaObserver()
{
    RemoveFromNotifyParent();
}

void KaObserver::SetLink(const Link& link)
{
    m_link = link;
}

void KaObserver::SetNotifyParent(KaStandardNotifier* notifier)
{
    if (notifier)
        notifier->AddObserver(this);
}

void KaObserver::RemoveFromNotifyParent()
{
    if (m_notifier)
        m_notifier->RemoveObserver(this);
}

void KaObserver::ChangeNotifyParent(KaStandardNotifier* notifier)
{
    if (notifier == m_notifier)
        return;
    RemoveFromNotifyParent();
    SetNotifyParent(notifier);
}

void KaObserver::Notify(KaNotifyEvent* event)
{
    m_link.Call(event);
}
