#pragma once
// Keeps the rows of a callback-driven list in step with an event of the list it shows: an added, removed or
// changed item touches its row, anything else rebuilds the rows.

#include "core/objects/KaNotifyEvent.h"
#include "uikit/CListCtrlEx.h"

inline void KaFollowListEvent(CListCtrlEx& control, const KaNotifyEvent& event)
{
    switch (event.type) {
    case KaNotifyEvent::Added:
        if (!event.item || control.AddUserData(event.item) < 0)
            control.RebuildList(true);
        break;
    case KaNotifyEvent::Removed:
        if (!event.item || !control.DeleteUserData(event.item))
            control.RebuildList(true);
        break;
    case KaNotifyEvent::Destroyed:
        control.RebuildList(false);
        break;
    default:
        if (!event.item || !control.ChangeUserData(event.item))
            control.RebuildList(true);
        break;
    }
}
