#pragma once
// Change event that a notifier sends to its observers.

#include <cstdint>

class KaStandardNotifier;

struct KaNotifyEvent {
    // Event types of the lists; other notifiers send codes of their own.
    enum : std::int32_t {
        Changed = 1,   // one element changed, several were added, or the whole list changed (item null)
        Added = 2,     // item was added
        Removed = 3,   // item was unlinked; null after a replacement or a removal that found nothing
        Destroyed = 4, // the list is being destroyed
    };

    std::int32_t type = 0;
    KaStandardNotifier* notifier = nullptr;
    void* item = nullptr;
};
