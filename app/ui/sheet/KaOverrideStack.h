#pragma once
// Values that windows put in force one over the other, such as the instrument's measurement receiver or the
// IPC endpoint's received-coordinate Link. A holder takes the value with a token; when the token goes, the
// value under it is in force again. Holders may go in any order: a token that is not on top only leaves the
// stack, so nobody is ever left restoring the value of a window that is gone. One stack per target object;
// it lives while a token of it does. User-interface thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

template <class T>
class KaOverrideStack {
public:
    // Puts a value in force on the target and returns the value it replaced.
    using Apply = std::function<T(const T&)>;

    // The holder's claim on the stack; move-only. Going (or Release) takes the value off the stack.
    class Token {
    public:
        Token() = default;
        Token(Token&& other) noexcept : m_target(std::exchange(other.m_target, nullptr)), m_id(other.m_id) {}
        Token& operator=(Token&& other) noexcept
        {
            if (this != &other) {
                Release();
                m_target = std::exchange(other.m_target, nullptr);
                m_id = other.m_id;
            }
            return *this;
        }
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        ~Token() { Release(); }

        bool IsHeld() const { return m_target != nullptr; }
        void Release()
        {
            if (const void* target = std::exchange(m_target, nullptr))
                KaOverrideStack::Remove(target, m_id);
        }

    private:
        friend class KaOverrideStack;
        Token(const void* target, std::uint64_t id) : m_target(target), m_id(id) {}

        const void* m_target = nullptr;
        std::uint64_t m_id = 0;
    };

    // Puts value in force on target through apply. The value that was in force before the first token of
    // the target comes back when the last one goes.
    static Token Take(const void* target, Apply apply, T value)
    {
        auto [it, isNew] = Stacks().try_emplace(target);
        Stack& stack = it->second;
        const T previous = apply(value);
        if (isNew) {
            stack.apply = std::move(apply);
            stack.base = previous;
        }
        const std::uint64_t id = ++NextId();
        stack.entries.push_back({id, std::move(value)});
        return Token(target, id);
    }

    // Tokens of the target that are held.
    static std::size_t Depth(const void* target)
    {
        const auto it = Stacks().find(target);
        return it == Stacks().end() ? 0 : it->second.entries.size();
    }

private:
    struct Entry {
        std::uint64_t id;
        T value;
    };
    struct Stack {
        Apply apply;
        T base{};
        std::vector<Entry> entries;
    };

    static std::map<const void*, Stack>& Stacks()
    {
        static std::map<const void*, Stack> stacks;
        return stacks;
    }
    static std::uint64_t& NextId()
    {
        static std::uint64_t id = 0;
        return id;
    }

    static void Remove(const void* target, std::uint64_t id)
    {
        const auto it = Stacks().find(target);
        if (it == Stacks().end())
            return;
        Stack& stack = it->second;
        for (std::size_t i = 0; i < stack.entries.size(); ++i) {
            if (stack.entries[i].id != id)
                continue;
            const bool onTop = i + 1 == stack.entries.size();
            stack.entries.erase(stack.entries.begin() + static_cast<std::ptrdiff_t>(i));
            if (onTop)
                stack.apply(stack.entries.empty() ? stack.base : stack.entries.back().value);
            break;
        }
        if (stack.entries.empty())
            Stacks().erase(it);
    }
};
