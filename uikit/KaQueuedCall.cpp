#include "uikit/KaQueuedCall.h"

#include <QMetaObject>
#include <QObject>

#include <mutex>
#include <utility>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace queued_call {
namespace {

// Held while a call is posted; taken before the call runs and before it ends. Recursive, because copies of the
// call end on the posting thread while it holds the lock.
std::recursive_mutex& HandOverLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// The call as Qt keeps it: every use of the function after the post, its end included, comes after the lock.
class HandedOver {
public:
    explicit HandedOver(std::function<void()> call) : m_call(std::move(call)) {}
    HandedOver(const HandedOver& other) : m_call(other.m_call) {}
    HandedOver(HandedOver&& other) noexcept : m_call(std::move(other.m_call)) {}
    HandedOver& operator=(const HandedOver&) = delete;
    HandedOver& operator=(HandedOver&&) = delete;
    ~HandedOver()
    {
        const std::lock_guard<std::recursive_mutex> lock(HandOverLock());
        m_call = nullptr;
    }

    void operator()()
    {
        {
            const std::lock_guard<std::recursive_mutex> lock(HandOverLock());
        }
        if (m_call)
            m_call();
    }

private:
    std::function<void()> m_call;
};

} // namespace
} // namespace queued_call

bool KaQueuedCall::Post(QObject* receiver, std::function<void()> call)
{
    if (!receiver)
        return false;
    const std::lock_guard<std::recursive_mutex> lock(queued_call::HandOverLock());
    return QMetaObject::invokeMethod(receiver, queued_call::HandedOver(std::move(call)), Qt::QueuedConnection);
}
