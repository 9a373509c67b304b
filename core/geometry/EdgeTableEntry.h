#pragma once
// One polygon edge of the scan-line conversion, a node of a singly linked list kept in ascending x. The
// list functions take the head and return the new head; whoever holds a list owns its entries (new and
// delete).

#include "core/KasoExport.h"

class KASO_API EdgeTableEntry {
public:
    // All 0, no next entry.
    void init();

    // This entry is the head: inserts entry after the entries whose x is not larger.
    EdgeTableEntry* Insert(EdgeTableEntry* entry);
    // This entry is the head: appends list at the end, then Sort.
    EdgeTableEntry* InsertList(EdgeTableEntry* list);
    // This entry is the head: wherever an entry's x is larger than its successor's, the successor is
    // inserted again from the head.
    EdgeTableEntry* Sort();
    // This entry is the head: every x advances by its dx, then Sort.
    EdgeTableEntry* AddToAll_1m();
    // Deletes the entries whose last index is index.
    static EdgeTableEntry* DeleteAll(EdgeTableEntry* list, int index);
    // This x > other's x.
    bool ShouldInsert(const EdgeTableEntry& other) const { return x > other.x; }

    // The index of the scan line at which the edge ends.
    int lastIndex = 0;
    // The edge's x at the current scan line, and its change from one scan line to the next.
    double x = 0;
    double dx = 0;
    EdgeTableEntry* next = nullptr;
};
