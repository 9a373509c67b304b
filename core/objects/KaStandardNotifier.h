#pragma once
// Subject of change notification: the attached observers in the order they were attached.

#include "core/KasoExport.h"
#include "core/objects/KaNotifyEvent.h"
#include "core/objects/TKaArray.h"

class KaObserver;

class KASO_API KaStandardNotifier : private TKaArray<KaObserver*> {
public:
    KaStandardNotifier();
    // Observers are never copied: a copy starts without any, and assignment keeps this notifier's own.
    KaStandardNotifier(const KaStandardNotifier& other);
    KaStandardNotifier& operator=(const KaStandardNotifier& other);
    ~KaStandardNotifier() override;

    // False for null or for an observer attached to any notifier.
    bool AddObserver(KaObserver* observer);
    // False when observer is not attached here.
    bool RemoveObserver(KaObserver* observer);
    void RemoveAllObservers();

    // Calls every observer attached when the pass begins, in attach order, except sender, and returns
    // their number. Observers may attach and detach themselves or others while it runs: one that is
    // detached before its turn is not called, one attached meanwhile waits for the next pass.
    int NotifyObservers(KaNotifyEvent* event, KaObserver* sender);

private:
    // One running notification pass: the next observer to call and the end of the observers it calls.
    struct Pass {
        int next;
        int end;
        Pass* outer;
    };

    Pass* m_passes = nullptr;
};
