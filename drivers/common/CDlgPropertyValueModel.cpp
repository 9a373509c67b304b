#include "drivers/common/CDlgPropertyValueModel.h"
#include "core/util/KaTextCodec.h"
#include "drivers/common/CDlgPropertyValueItemEdit.h"
#include "drivers/common/CDlgPropertyValueItemEndOfText.h"
#include "drivers/common/CDriverSettings.h"
#include "drivers/common/DriverStrings.h"
#include "platform/MessageBox.h"

CDlgPropertyValueModel::CDlgPropertyValueModel(CDriverSettings& settings, PropertyDialogTemplate dialogTemplate,
                                               CDlgPropertyValueEditorHost& host)
    : m_settings(settings), m_template(std::move(dialogTemplate)), m_host(host)
{
    // A language module brings the title in its language; the built-in texts leave each driver's own.
    if (std::wstring title = DriverString(kStrTitle); !title.empty())
        m_template.title = std::move(title);
}

CDlgPropertyValueModel::~CDlgPropertyValueModel() = default;

void CDlgPropertyValueModel::AddGroup(std::unique_ptr<CDlgPropertyValueItemGroup> group)
{
    m_groups.push_back(std::move(group));
}

void CDlgPropertyValueModel::BuildItems()
{
    m_endOfText = (m_reset ? m_settings.DefaultDevice() : m_settings.Device()).terminator;
    for (const auto& groupTemplate : m_template.groups) {
        auto group = std::make_unique<CDlgPropertyValueItemGroup>(groupTemplate.labelId);
        for (const auto& item : groupTemplate.items)
            group->Add(MakeItem(item));
        AddGroup(std::move(group));
    }
}

std::unique_ptr<CDlgPropertyValueItem> CDlgPropertyValueModel::MakeItem(const PropertyItemTemplate& item)
{
    using TextItem = CDlgPropertyValueItemEdit<std::string>;
    using NumberItem = CDlgPropertyValueItemEdit<double>;
    // The device record is packed: its doubles are copied and assigned by name, never bound by address.
    const DeviceInfo device = m_reset ? m_settings.DefaultDevice() : m_settings.Device();
    DeviceInfo& target = m_settings.Device();
    const auto number = [&item](double value, NumberItem::Store store) {
        return std::make_unique<NumberItem>(item.labelId, value, std::move(store));
    };
    switch (item.value) {
    case PropertyValue::Text: {
        const std::string& name = item.text;
        std::string value = m_reset ? m_settings.DefaultText(name) : m_settings.Text(name);
        return std::make_unique<TextItem>(item.labelId, std::move(value),
                                          [this, name](const std::string& text) { m_settings.Text(name) = text; });
    }
    case PropertyValue::ParallelOffset:
        return number(device.parallelOffset, [&target](double value) { target.parallelOffset = value; });
    case PropertyValue::AbsDistanceError:
        return number(device.absDistanceError, [&target](double value) { target.absDistanceError = value; });
    case PropertyValue::RelDistanceErrorPpm:
        return number(device.relDistanceErrorPpm, [&target](double value) { target.relDistanceErrorPpm = value; });
    case PropertyValue::AngleError:
        return number(device.angleError, [&target](double value) { target.angleError = value; });
    case PropertyValue::EndOfText:
        m_hasEndOfText = true;
        return std::make_unique<CDlgPropertyValueItemEndOfText>(item.labelId, m_endOfText,
                                                                [this](char terminator) { m_endOfText = terminator; });
    }
    return nullptr;
}

bool CDlgPropertyValueModel::CloseEditor()
{
    if (!m_current)
        return true;
    std::wstring why;
    if (m_current->HideEditor(why) != CDlgPropertyValueItem::HideResult::Refused)
        return true;
    kaplat::MessageBox::Show(wstring2string(m_current->Label() + L":\n" + why), wstring2string(Title()),
                             kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
    return false;
}

bool CDlgPropertyValueModel::OnSelChangingTree(CDlgPropertyValueItem* next)
{
    if (!next || next == m_current)
        return true;
    if (!CloseEditor())
        return false;
    next->ShowEditor(m_host);
    m_current = next;
    return true;
}

bool CDlgPropertyValueModel::OnOK()
{
    if (!CloseEditor())
        return false;
    if (m_reset)
        m_settings.SetDefaults();
    for (const auto& group : m_groups)
        group->Commit();
    if (m_hasEndOfText)
        m_settings.Device().terminator = m_endOfText;
    m_settings.DecodeCommands();
    return true;
}

void CDlgPropertyValueModel::OnReset()
{
    m_current = nullptr;
    m_groups.clear();
    m_hasEndOfText = false;
    m_reset = true;
    BuildItems();
}
