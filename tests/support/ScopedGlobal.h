#pragma once
// Puts a process-wide value (a hook, a source, a registered object) in place for the object's life and the
// one before back when it goes, also when a failed assertion ends the test early.
//
//   testsupport::ScopedGlobal window(&kaplat::Windows::SetMainWindow, handle);   // setter returns the old one
//   testsupport::ScopedGlobal master(&KaApplicationLogger::GetMasterLogger,
//                                    &KaApplicationLogger::RegisterMasterLogger, &logger); // getter, setter
//
// Declare it after everything the new value refers to, so that it is taken back before those go.

#include <functional>
#include <utility>

namespace testsupport {

template <class Value>
class ScopedGlobal {
public:
    // set installs a value and returns the one it replaced.
    template <class Set>
    ScopedGlobal(Set set, Value value) : m_restore(set), m_previous(set(std::move(value)))
    {
    }
    // get reads the value in place; set installs one.
    template <class Get, class Set>
    ScopedGlobal(Get get, Set set, Value value) : m_restore(set), m_previous(get())
    {
        set(std::move(value));
    }
    ~ScopedGlobal() { m_restore(std::move(m_previous)); }
    ScopedGlobal(const ScopedGlobal&) = delete;
    ScopedGlobal& operator=(const ScopedGlobal&) = delete;

    const Value& Previous() const { return m_previous; }

private:
    std::function<void(Value)> m_restore;
    Value m_previous;
};

template <class R, class A, class V>
ScopedGlobal(R (*)(A), V) -> ScopedGlobal<R>;
template <class R, class S, class A, class V>
ScopedGlobal(R (*)(), S (*)(A), V) -> ScopedGlobal<R>;

} // namespace testsupport
