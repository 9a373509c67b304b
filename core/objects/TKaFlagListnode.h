#pragma once
// List node of class T with a flag word right after its node part, walked with a flag mask.

#include "core/objects/KaFlag.h"
#include "core/objects/KaListnode.h"

template <class T>
class TKaFlagListnode : public KaListnode, public KaFlag {
public:
    using KaListnode::KaListnode;

    T* Next() { return After(this); }
    T* Previous() { return Before(this); }
    const T* NextConst() const { return After(const_cast<TKaFlagListnode*>(this)); }
    const T* PreviousConst() const { return Before(const_cast<TKaFlagListnode*>(this)); }

    // This node when its word has a bit of mask, else the first following one that has; null when none.
    T* First(int mask) { return IsFlagSet(mask) ? static_cast<T*>(this) : Next(mask); }

    // The nearest following or preceding node whose word has a bit of mask, or null.
    T* Next(int mask)
    {
        T* node = After(this);
        while (node && !Flags(node).IsFlagSet(mask))
            node = After(node);
        return node;
    }
    T* Previous(int mask)
    {
        T* node = Before(this);
        while (node && !Flags(node).IsFlagSet(mask))
            node = Before(node);
        return node;
    }

private:
    static T* After(KaListnode* node) { return static_cast<T*>(node->KaListnode::Next()); }
    static T* Before(KaListnode* node) { return static_cast<T*>(node->KaListnode::Previous()); }
    static const KaFlag& Flags(const T* node) { return *static_cast<const TKaFlagListnode*>(node); }
};
