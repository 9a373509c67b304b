#include "core/geometry/EdgeTableEntry.h"

void EdgeTableEntry::init()
{
    lastIndex = 0;
    x = 0;
    dx = 0;
    next = nullptr;
}

EdgeTableEntry* EdgeTableEntry::Insert(EdgeTableEntry* entry)
{
    if (!entry)
        return this;
    if (ShouldInsert(*entry)) {
        entry->next = this;
        return entry;
    }
    EdgeTableEntry* before = this;
    while (before->next && !before->next->ShouldInsert(*entry))
        before = before->next;
    entry->next = before->next;
    before->next = entry;
    return this;
}

EdgeTableEntry* EdgeTableEntry::InsertList(EdgeTableEntry* list)
{
    EdgeTableEntry* last = this;
    while (last->next)
        last = last->next;
    last->next = list;
    return Sort();
}

EdgeTableEntry* EdgeTableEntry::Sort()
{
    EdgeTableEntry* head = this;
    EdgeTableEntry* current = this;
    // Everything up to current is in order; a smaller successor goes back into that part.
    while (current->next) {
        EdgeTableEntry* successor = current->next;
        if (current->x > successor->x) {
            current->next = successor->next;
            successor->next = nullptr;
            head = head->Insert(successor);
        } else {
            current = successor;
        }
    }
    return head;
}

EdgeTableEntry* EdgeTableEntry::AddToAll_1m()
{
    for (EdgeTableEntry* entry = this; entry; entry = entry->next)
        entry->x += entry->dx;
    return Sort();
}

EdgeTableEntry* EdgeTableEntry::DeleteAll(EdgeTableEntry* list, int index)
{
    EdgeTableEntry* head = list;
    EdgeTableEntry* before = nullptr;
    for (EdgeTableEntry* entry = list; entry;) {
        EdgeTableEntry* following = entry->next;
        if (entry->lastIndex == index) {
            if (before)
                before->next = following;
            else
                head = following;
            delete entry;
        } else {
            before = entry;
        }
        entry = following;
    }
    return head;
}
