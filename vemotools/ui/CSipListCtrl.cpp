/*
 * Supplies CListCtrlEx with rows and columns for a list of planes. A row's item is the plane's own
 * pointer, and the rows are walked through the list's node links, so no second copy of the data is
 * kept. Column numbers are turned into codes by CodeAt, on which titles, texts and sorting all
 * depend. Changes of the list arrive through Notify.
 */
#include "vemotools/ui/CSipListCtrl.h"
#include "vemotools/ui/KaVemoToolsTexts.h"

#include "core/geometry/KaPlaneList.h"
#include "core/util/KaNumberText.h"

namespace {

KaPlane* AsPlane(void* item)
{
    return static_cast<KaPlane*>(item);
}

} // namespace

CSipListCtrl::CSipListCtrl(QWidget* parent) : CListCtrlEx(parent) {}

CSipListCtrl::~CSipListCtrl()
{
    RemoveFromNotifyParent();
}

void CSipListCtrl::SetList(KaPlaneList* list)
{
    m_list = list;
    ChangeNotifyParent(list);
}

void CSipListCtrl::SetFormat(const int* codes)
{
    m_codes.clear();
    // A null pointer leaves the control without columns; the terminating 0 is not stored.
    for (const int* code = codes; code && *code != 0; ++code)
        m_codes.push_back(*code);
}

KaPlane* CSipListCtrl::GetSelPlane() const
{
    return AsPlane(GetFirstSelectedItem());
}

void CSipListCtrl::Notify(KaNotifyEvent* event)
{
    if (!event)
        return;
    if (event->type == KaNotifyEvent::Destroyed)
        m_list = nullptr;
    // Added and Removed with an item touch one row. Changed does too, unless ChangeUserData
    // returns false; that case and all other events rebuild the rows. After Destroyed m_list is
    // already null, so the rebuild finds no first item.
    if (event->type == KaNotifyEvent::Added && event->item)
        AddUserData(event->item);
    else if (event->type == KaNotifyEvent::Removed && event->item)
        DeleteUserData(event->item);
    else if (!(event->type == KaNotifyEvent::Changed && event->item && ChangeUserData(event->item)))
        RebuildList(true);
}

// Gives 0 outside the format, which matches no code: with the codes 1, 3, 0, column 1 gives 3 and
// column 2 gives 0, for which GetColumnInfo answers false.
int CSipListCtrl::CodeAt(int column) const
{
    return column >= 0 && column < int(m_codes.size()) ? m_codes[std::size_t(column)] : 0;
}

void* CSipListCtrl::GetFirstItem()
{
    return m_list ? m_list->First() : nullptr;
}

void* CSipListCtrl::GetNextItem(void* item)
{
    return item ? AsPlane(item)->Next() : nullptr;
}

bool CSipListCtrl::GetColumnInfo(int column, ColumnInfo& info)
{
    switch (CodeAt(column)) {
    case CodeId:
        info = {KaVemoToolsTexts::Get(kVtColumnNumber), 1, 0};
        return true;
    case CodeName:
        info = {L"Name", 0, 0};
        return true;
    case CodeNormal:
        info = {KaVemoToolsTexts::Get(kVtColumnNormal), 0, 0};
        return true;
    case CodeDistance:
        info = {L"D [m]", 1, 0};
        return true;
    default:
        return false;
    }
}

std::wstring CSipListCtrl::GetItemText(void* item, int column)
{
    const KaPlane* plane = AsPlane(item);
    if (!plane)
        return {};
    switch (CodeAt(column)) {
    case CodeId:
        return StringPrintfC(L"%u", plane->GetId());
    case CodeName:
        return plane->GetName();
    case CodeNormal:
        return StringPrintfShown(L"%.4f  %.4f  %.4f", plane->A(), plane->B(), plane->C());
    case CodeDistance:
        return StringPrintfShown(L"%.3f", plane->D());
    default:
        return {};
    }
}

bool CSipListCtrl::DeleteItem(void* item)
{
    if (!m_list || !item)
        return false;
    // Subtract hands the plane back and it is deleted here, so pointers to it held elsewhere
    // become invalid.
    delete m_list->Subtract(AsPlane(item));
    return true;
}

bool CSipListCtrl::IsColumnSortable(int column)
{
    // CompareItems has an order for these two codes only and calls all other rows equal; extend
    // both together.
    return CodeAt(column) == CodeId || CodeAt(column) == CodeName;
}

int CSipListCtrl::CompareItems(void* a, void* b, int column)
{
    const KaPlane* p = AsPlane(a);
    const KaPlane* q = AsPlane(b);
    if (CodeAt(column) == CodeId)
        return p->GetId() < q->GetId() ? -1 : q->GetId() < p->GetId() ? 1 : 0;
    if (CodeAt(column) == CodeName)
        return p->GetName().compare(q->GetName());
    return 0;
}
