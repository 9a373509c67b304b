#include "vemotools/cad/DlgCadPunktnummerBridge.h"

#include <algorithm>
#include <cmath>

DlgCadPunktnummerBridge::~DlgCadPunktnummerBridge() = default;

bool DlgCadPunktnummerBridge::Go(KaCadPointStempelDatabase& database, const std::vector<std::wstring>& layerNames)
{
    m_edited = database;
    m_layers = layerNames;
    m_element = 0;
    if (m_edited.GetStempelObjects().empty()) {
        KaCadPointStempel stamp;
        stamp.name = L"Punktnummer";
        stamp.elements.emplace_back();
        stamp.elements.back().sequence.SetTokenText(L"{NR}");
        m_edited.AddStempel(stamp);
    }
    if (!RunModal())
        return false;
    database = m_edited;
    return true;
}

bool DlgCadPunktnummerBridge::SelectStempel(int index)
{
    if (!m_edited.SetSelStempel(index))
        return false;
    m_element = 0;
    return true;
}

const KaCadPointStempelElement* DlgCadPunktnummerBridge::SelectedElement() const
{
    const KaCadPointStempel* stamp = m_edited.GetCurrentStempel();
    return stamp && m_element < stamp->elements.size() ? &stamp->elements[m_element] : nullptr;
}

KaCadPointStempelElement* DlgCadPunktnummerBridge::Element()
{
    return const_cast<KaCadPointStempelElement*>(SelectedElement());
}

bool DlgCadPunktnummerBridge::SelectElement(std::size_t index)
{
    const KaCadPointStempel* stamp = m_edited.GetCurrentStempel();
    if (!stamp || index >= stamp->elements.size())
        return false;
    m_element = index;
    return true;
}

bool DlgCadPunktnummerBridge::SetTokenText(const std::wstring& tokenText)
{
    KaCadPointStempelElement* element = Element();
    if (!element)
        return false;
    element->sequence.SetTokenText(tokenText);
    return true;
}

bool DlgCadPunktnummerBridge::SetTextHeight(double height)
{
    KaCadPointStempelElement* element = Element();
    if (!element || !std::isfinite(height) || height < 0)
        return false;
    element->textHeight = height;
    return true;
}

bool DlgCadPunktnummerBridge::SetLayer(const std::wstring& layer)
{
    KaCadPointStempelElement* element = Element();
    if (!element || std::find(m_layers.begin(), m_layers.end(), layer) == m_layers.end())
        return false;
    element->layer = layer;
    return true;
}
