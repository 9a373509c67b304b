#pragma once
// Runs a function later on the thread of a QObject, through Qt's event queue; Qt drops it when the object is
// gone by then. Any thread may post.
//
// Qt hands the call over under its own locks, which ThreadSanitizer does not see (Qt is not built with it).
// The post and the call, run or dropped, also pass one lock of ours, which shows it the order Qt keeps:
// what the posting thread did before the post comes before the call.

#include "uikit/UiKitExport.h"

#include <functional>

class QObject;

class UIKIT_API KaQueuedCall {
public:
    // False when Qt refused the post.
    static bool Post(QObject* receiver, std::function<void()> call);
};
