#pragma once
// Observer of one notifier at a time; hears its events through a Link or an override of Notify.

#include "core/KasoExport.h"
#include "core/objects/KaNotifyEvent.h"
#include "core/objects/Link.h"

class KaStandardNotifier;

class KASO_API KaObserver {
public:
    KaObserver();
    explicit KaObserver(const Link& link);
    explicit KaObserver(KaStandardNotifier* notifier);
    KaObserver(KaStandardNotifier* notifier, const Link& link);
    // The copy has the same link and is attached nowhere.
    KaObserver(const KaObserver& other);
    // Takes over the link only; the attachment stays.
    KaObserver& operator=(const KaObserver& other);
    virtual ~KaObserver();

    void SetLink(const Link& link);
    // Attaches to notifier unless this observer is attached already.
    void SetNotifyParent(KaStandardNotifier* notifier);
    void RemoveFromNotifyParent();
    // Detaches and attaches to notifier (null only detaches) when it differs from the current one.
    void ChangeNotifyParent(KaStandardNotifier* notifier);
    KaStandardNotifier* GetNotifyParent() const { return m_notifier; }

protected:
    // Calls the link with the event when it is bound.
    virtual void Notify(KaNotifyEvent* event);

private:
    friend class KaStandardNotifier;

    Link m_link;
    KaStandardNotifier* m_notifier = nullptr;
};
