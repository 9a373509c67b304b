/*
 * Fills a drop-down with the planes of an observed list and refills it on every notification. Each
 * entry carries its plane's pointer, which Rebuild uses only as an address to find the former
 * selection again, so a plane that has been deleted meanwhile is not accessed.
 */
#include "vemotools/ui/CSipListComboBox.h"

#include "core/geometry/KaPlaneList.h"

#include <QAbstractItemView>

CSipListComboBox::CSipListComboBox(QWidget* parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

CSipListComboBox::~CSipListComboBox()
{
    RemoveFromNotifyParent();
}

void CSipListComboBox::SetList(KaPlaneList* list)
{
    m_list = list;
    ChangeNotifyParent(list);
    Rebuild();
}

void CSipListComboBox::Rebuild()
{
    const KaPlane* selected = GetSelectedPlane();
    // Clearing and filling move the current index, so signals are held back; users of the box hear
    // nothing of a selection changed here and have to ask GetSelectedPlane.
    const QSignalBlocker quiet(this);
    clear();
    for (KaListnode* node = m_list ? m_list->First() : nullptr; node; node = node->Next()) {
        auto* plane = static_cast<KaPlane*>(node);
        const QString text = QString::number(plane->GetId()) + " " + QString::fromStdWString(plane->GetName());
        addItem(text, QVariant::fromValue(static_cast<void*>(plane)));
    }
    // When the former plane is gone or none was selected, the first one is taken; -1 leaves an
    // empty box without a selection.
    if (!SelectPlane(selected))
        setCurrentIndex(count() > 0 ? 0 : -1);
}

KaPlane* CSipListComboBox::GetSelectedPlane() const
{
    return currentIndex() >= 0 ? static_cast<KaPlane*>(currentData().value<void*>()) : nullptr;
}

bool CSipListComboBox::SelectPlane(const KaPlane* plane)
{
    if (!plane)
        return false;
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).value<void*>() == plane) {
            setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void CSipListComboBox::SetDroppedWidth(int pixels)
{
    view()->setMinimumWidth(pixels);
}

void CSipListComboBox::Notify(KaNotifyEvent* event)
{
    // Dropped before Rebuild, which would otherwise walk the destroyed list.
    if (event && event->type == KaNotifyEvent::Destroyed)
        m_list = nullptr;
    Rebuild();
}
