// The ribbon model: items, the ribbon control and the palette set with its user events.
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcRibbonPaletteSet.h"

#include <algorithm>

// The returned pointer is borrowed. It stays good while more children are added, since the vector
// moves only the owning pointers, and ends with removeChildren or with this item.
AcRibbonItem* AcRibbonItem::addChild(std::unique_ptr<AcRibbonItem> child)
{
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

AcRibbonItem* AcRibbonItem::find(const std::wstring& id)
{
    // An empty id matches nothing, so separators and rows without an id are not found by accident.
    // The search goes depth first with the parent before its children, and the first match wins
    // when ids repeat.
    if (!id.empty() && m_id == id)
        return this;
    for (auto& child : m_children)
        if (AcRibbonItem* found = child->find(id))
            return found;
    return nullptr;
}

// The tab is taken by value, so a refused one is destroyed on return and the caller's raw pointers
// to it are dead.
Acad::ErrorStatus AcRibbonControl::addTab(std::unique_ptr<AcRibbonTab> tab)
{
    if (!tab || tab->id().empty())
        return Acad::eInvalidInput;
    if (findTab(tab->id()))
        return Acad::eDuplicateKey;
    m_tabs.push_back(std::move(tab));
    return Acad::eOk;
}

AcRibbonTab* AcRibbonControl::findTab(const std::wstring& id) const
{
    for (const auto& tab : m_tabs)
        if (tab->id() == id)
            return tab.get();
    return nullptr;
}

AcRibbonItem* AcRibbonControl::findItem(const std::wstring& id) const
{
    // Tabs, panels and items are searched in the order they were added, so of two items with the
    // same id the earlier is found. A panel may have no source yet and is then passed over.
    for (const auto& tab : m_tabs)
        for (const auto& panel : tab->panels())
            if (panel->source())
                for (const auto& item : panel->source()->items())
                    if (AcRibbonItem* found = item->find(id))
                        return found;
    return nullptr;
}

namespace {

const wchar_t* KindName(AcRibbonItem::Kind kind)
{
    switch (kind) {
    case AcRibbonItem::kButton: return L"button";
    case AcRibbonItem::kToggleButton: return L"toggle";
    case AcRibbonItem::kCombo: return L"combo";
    case AcRibbonItem::kTextBox: return L"text box";
    case AcRibbonItem::kSeparator: return L"separator";
    case AcRibbonItem::kRowBreak: return L"row break";
    case AcRibbonItem::kRowPanel: return L"row";
    }
    return L"item";
}

void Describe(const AcRibbonItem& item, const std::wstring& indent, std::wstring& out)
{
    // A row break only ends a row and gets no line in the picture.
    if (item.kind() == AcRibbonItem::kRowBreak)
        return;
    out += indent + KindName(item.kind());
    if (!item.id().empty())
        out += L" " + item.id();
    if (!item.text().empty())
        out += L" \"" + item.text() + L"\"";
    if (item.kind() == AcRibbonItem::kToggleButton)
        out += item.isChecked() ? L" [on]" : L" [off]";
    if (item.kind() == AcRibbonItem::kTextBox)
        out += L" = \"" + item.value() + L"\"";
    if (!item.macro().empty())
        out += L" -> " + item.macro();
    if (!item.isEnabled())
        out += L" (disabled)";
    if (item.kind() == AcRibbonItem::kCombo && item.current() >= 0)
        out += L" current " + std::to_wstring(item.current());
    out += L"\n";
    // Each level adds two blanks: an item of a panel starts at 4, a button inside a row panel at
    // 6.
    for (const auto& child : item.children())
        Describe(*child, indent + L"  ", out);
}

} // namespace

std::wstring AcRibbonControl::describe() const
{
    std::wstring out;
    for (const auto& tab : m_tabs) {
        out += L"tab " + tab->id() + L" \"" + tab->title() + L"\"\n";
        for (const auto& panel : tab->panels()) {
            out += L"  panel " + panel->id();
            if (panel->source())
                out += L" \"" + panel->source()->title() + L"\"";
            out += L"\n";
            if (panel->source())
                for (const auto& item : panel->source()->items())
                    Describe(*item, L"    ", out);
        }
    }
    return out;
}

AcRibbonTab* AcRibbonPaletteSet::defaultTab() const
{
    // The id is resolved at each call, so the default may be named before its tab is added; until
    // then the result is null.
    return m_defaultTab.empty() ? nullptr : const_cast<AcRibbonControl&>(m_ribbon).findTab(m_defaultTab);
}

void AcRibbonPaletteSet::addReactor(AcRibbonReactor* reactor)
{
    // Refusing a second entry keeps a reactor from hearing the same event twice, and lets one
    // removeReactor undo several calls.
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void AcRibbonPaletteSet::removeReactor(AcRibbonReactor* reactor)
{
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

void AcRibbonPaletteSet::itemExecuted(AcRibbonItem* item)
{
    // The loop runs over a copy, so a callback may add or remove reactors without upsetting it.
    // One removed during the round is still called, so it must stay alive until the round ends.
    const std::vector<AcRibbonReactor*> reactors = m_reactors;
    for (AcRibbonReactor* reactor : reactors)
        if (reactor->isItemExecutedEnabled())
            reactor->onItemExecuted(item);
}

bool AcRibbonPaletteSet::click(const std::wstring& id)
{
    AcRibbonItem* item = m_ribbon.findItem(id);
    if (!item || !item->isEnabled())
        return false;
    if (item->kind() == AcRibbonItem::kToggleButton) {
        // The state flips before the reactors are told, so isChecked() already gives them the new
        // state.
        item->setChecked(!item->isChecked());
    } else if (item->kind() == AcRibbonItem::kButton) {
        // The macro is sent before the reactors hear of the click. A button without a macro sends
        // nothing but is still reported to them.
        if (!item->macro().empty() && acDocManagerObject())
            acDocManagerObject()->sendStringToExecute(nullptr, (item->macro() + L" ").c_str());
    } else {
        // Combo lists and text boxes are operated through choose and type; the other kinds do not
        // react to a click.
        return false;
    }
    itemExecuted(item);
    return true;
}

bool AcRibbonPaletteSet::choose(const std::wstring& comboId, int index)
{
    AcRibbonItem* combo = m_ribbon.findItem(comboId);
    // With 3 entries the indexes 0 to 2 pass. A negative one is refused before the cast, which
    // would turn it into a huge unsigned number.
    if (!combo || combo->kind() != AcRibbonItem::kCombo || !combo->isEnabled() || index < 0 ||
        static_cast<std::size_t>(index) >= combo->children().size())
        return false;
    // The index is set first, so a reactor that looks at the combo list sees the new choice; what
    // it receives is the entry, not the list.
    combo->setCurrent(index);
    itemExecuted(combo->children()[static_cast<std::size_t>(index)].get());
    return true;
}

bool AcRibbonPaletteSet::type(const std::wstring& textBoxId, const std::wstring& text)
{
    AcRibbonItem* box = m_ribbon.findItem(textBoxId);
    if (!box || box->kind() != AcRibbonItem::kTextBox || !box->isEnabled())
        return false;
    // The value is stored before the reactors are called, and they are called even when the text
    // equals the old value. They run over a copy for the same reason as in itemExecuted.
    box->setValue(text);
    const std::vector<AcRibbonReactor*> reactors = m_reactors;
    for (AcRibbonReactor* reactor : reactors)
        if (reactor->isTextBoxChangedEnabled())
            reactor->onTextBoxChanged(box, text);
    return true;
}
