#include "core/objects/KaStandardNotifier.h"

#include "core/objects/KaObserver.h"

KaStandardNotifier::KaStandardNotifier() = default;

KaStandardNotifier::KaStandardNotifier(const KaStandardNotifier&) : TKaArray<KaObserver*>() {}

KaStandardNotifier& KaStandardNotifier::operator=(const KaStandardNotifier&)
{
    return *this;
}

KaStandardNotifier::~KaStandardNotifier()
{
    RemoveAllObservers();
}

bool KaStandardNotifier::AddObserver(KaObserver* observer)
{
    if (!observer || observer->m_notifier)
        return false;
    observer->m_notifier = this;
    Add(observer);
    return true;
}

bool KaStandardNotifier::RemoveObserver(KaObserver* observer)
{
    int index = 0;
    while (index < Size() && (*this)[index] != observer)
        ++index;
    if (index == Size())
        return false;

    observer->m_notifier = nullptr;
    Remove(index);
    for (Pass* pass = m_passes; pass; pass = pass->outer) {
        if (index < pass->next)
            --pass->next;
        if (index < pass->end)
            --pass->end;
    }
    return true;
}

void KaStandardNotifier::RemoveAllObservers()
{
    while (Size() > 0)
        RemoveObserver((*this)[0]);
}

int KaStandardNotifier::NotifyObservers(KaNotifyEvent* event, KaObserver* sender)
{
    const int count = Size();
    Pass pass{0, count, m_passes};
    m_passes = &pass;
    struct Unwind {
        KaStandardNotifier* notifier;
        Pass* pass;
        ~Unwind() { notifier->m_passes = pass->outer; }
    } unwind{this, &pass};

    while (pass.next < pass.end) {
        KaObserver* observer = (*this)[pass.next++];
        if (observer != sender)
            observer->Notify(event);
    }
    return count;
}
