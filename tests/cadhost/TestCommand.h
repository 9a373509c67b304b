#pragma once
// Test commands: the host takes plain function pointers, so each test command runs a std::function kept
// in a slot; the slot is cleared when the TestCommand goes.

#include "cadhost/AcEdCommandStack.h"

#include <array>
#include <functional>
#include <string>

class TestCommand {
public:
    // Registers the command in group "TEST" with both names; slot 0 to 2.
    TestCommand(int slot, const std::wstring& globalName, const std::wstring& localName, std::function<void()> body)
        : m_slot(slot)
    {
        Bodies()[slot] = std::move(body);
        static constexpr AcRxFunctionPtr kTrampolines[] = {&Run<0>, &Run<1>, &Run<2>};
        acedRegCmds->addCommand(L"TEST", globalName.c_str(), localName.c_str(), 0, kTrampolines[slot]);
    }
    ~TestCommand() { Bodies()[m_slot] = nullptr; }
    TestCommand(const TestCommand&) = delete;
    TestCommand& operator=(const TestCommand&) = delete;

private:
    static std::array<std::function<void()>, 3>& Bodies()
    {
        static std::array<std::function<void()>, 3> bodies;
        return bodies;
    }
    template <int N>
    static void Run()
    {
        if (Bodies()[N])
            Bodies()[N]();
    }
    int m_slot;
};
