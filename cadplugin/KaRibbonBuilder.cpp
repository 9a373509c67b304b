/*
 * Builds one panel of the CAD host's ribbon from a fixed item table and turns clicks and typed
 * heights on it into calls on the controller. Create finds or adds a tab, BuildPanel makes the
 * items, and the reactor, registered last, leads events back to OnItemExecuted and
 * OnTextBoxChanged. In the other direction the controller calls the two views set in the
 * constructor, which refill the stamp list or show a height. The host owns the panel and its
 * items, so the builder keeps the ids of those it needs later and looks them up each time.
 */
#include "cadplugin/KaRibbonBuilder.h"

#include "cadhost/AcRibbonPaletteSet.h"
#include "cadhost/PointText.h"
#include "cadplugin/KaHostPrintf.h"
#include "cadplugin/KaReceivedValues.h"
#include "cadplugin/KaVemoAutoCad.h"
#include "cadplugin/KaVemoCommands.h"
#include "cadplugin/KaVemoPlugin.h"
#include "cadplugin/KaVemoPluginStrings.h"
#include "core/logging/KaDebugOutput.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaPath.h"
#include "core/util/KaStringPrintf.h"

#include <algorithm>
#include <optional>

namespace {

KaRibbonBuilder*& Installed()
{
    static KaRibbonBuilder* builder = nullptr;
    return builder;
}

constexpr const wchar_t* kPanelName = L"KASOPLANUM KAVemo";
constexpr const wchar_t* kOwnTab = L"KASOPLANUM";
constexpr const wchar_t* kHomeTabs[] = {L"BRICSCAD.rtHome", L"BRICSCAD.rtHome2D", L"BRICSCAD.rtHome3D"};
// A toggle's name is also its id, and OnItemExecuted picks the action by comparing that id with
// these constants.
constexpr const wchar_t* kToggleStart = L"KAV_DoStart";
constexpr const wchar_t* kToggleMeasureAll = L"KAV_ALL";
constexpr const wchar_t* kTogglePointNbr = L"KAV_TogglePointNbr";
// Stamp entries cycle through this many images.
constexpr int kStampImages = 9;

// One item of the panel; row 0 is a separator between rows.
struct ItemRecord {
    int row;
    AcRibbonItem::Kind kind;
    int style;
    const wchar_t* name;
    std::uint32_t stringId;
    const wchar_t* macro;
};

// Records of one row must stand next to each other, since BuildPanel starts a new row panel at
// each change of number. Row 3, for example, becomes one row panel with the text box, the toggle
// and the combo, parted by two row breaks.
constexpr ItemRecord kItems[] = {
    {1, AcRibbonItem::kToggleButton, 0, kToggleStart, kStrRibbonStart, nullptr},
    {2, AcRibbonItem::kToggleButton, 0, kToggleMeasureAll, kStrRibbonMeasureAll, nullptr},
    {0, AcRibbonItem::kSeparator, 2, L"", 0, nullptr},
    {3, AcRibbonItem::kTextBox, 2, L"", kStrReflHeightBox, nullptr},
    {3, AcRibbonItem::kToggleButton, 2, kTogglePointNbr, kStrRibbonPointNbr, nullptr},
    {3, AcRibbonItem::kCombo, 3, L"", kStrRibbonStampList, nullptr},
    {4, AcRibbonItem::kButton, 2, L"KAV_Stempel1", kStrRibbonStamp1, L"KavStamp"},
    {4, AcRibbonItem::kButton, 2, L"KAV_Stempel2", kStrRibbonStamp2, L"KavStamp2"},
    {4, AcRibbonItem::kButton, 2, L"KAV_Stempel3", kStrRibbonStamp3, L"KavStamp3"},
    {5, AcRibbonItem::kButton, 2, L"KAV_CadPickPoint", kStrRibbonPickPoint, L"KavGetPoint"},
    {5, AcRibbonItem::kButton, 2, L"KAV_BlockTransfer", kStrRibbonBlockTransfer, L"KavExportBlocksToKaVemo"},
    {5, AcRibbonItem::kButton, 2, L"KAV_CooToCad", kStrRibbonCooToCad, L"KavExportCooToAcad"},
    {6, AcRibbonItem::kButton, 2, L"KAV_SetUcs", kStrRibbonSetUcs, L"KavSetUCS"},
    {6, AcRibbonItem::kButton, 2, L"KAV_DrawRoom", kStrRibbonDrawRoom, L"KavDrawRoom"},
    {6, AcRibbonItem::kButton, 2, L"KAV_DrawRoom2", kStrRibbonDrawRoom2, L"KavDrawRoomLine"},
    {7, AcRibbonItem::kButton, 2, L"KAV_DrawDoor", kStrRibbonDrawDoor, L"KavDrawDoor"},
    {7, AcRibbonItem::kButton, 2, L"KAV_DrawWindow", kStrRibbonDrawWindow, L"KavDrawWindow"},
};

// The text that stands for a missing string of an item of that kind.
const wchar_t* MissingStringFormat(AcRibbonItem::Kind kind)
{
    // Each format takes the string id twice, as it has two lines: MakeItem uses the first as label
    // and both as tooltip.
    switch (kind) {
    case AcRibbonItem::kToggleButton:
        return L"CreateToggleButton: Error Load Resource %d\nCreateToggleButton: Error Load Resource %d";
    case AcRibbonItem::kCombo:
        return L"CreateComboBox: Error Load Resource %d\nCreateComboBox: Error Load Resource %d";
    case AcRibbonItem::kTextBox:
        return L"CreateTextBox: Error Load Resource %d\nCreateTextBox: Error Load Resource %d";
    default:
        return L"CreateButton: Error Load Resource %d\nCreateButton: Error Load Resource %d";
    }
}

// Large images for styles 0, 1 and 4, small ones for the others.
const wchar_t* ImageSuffix(int style) { return (style == 0 || style == 1 || style == 4) ? L"_32" : L"_16"; }

// A typed height in metres: a number with a decimal point or comma, blanks and the unit "m" around it allowed.
std::optional<double> ReadMetres(std::wstring text)
{
    // Only one closing m is removed, and blanks after it do not hide it: "1,75 m" becomes "1,75 "
    // and then "1.75 ", which reads as 1.75. Empty or blank text gives npos, so the index is
    // tested before use.
    const std::size_t last = text.find_last_not_of(L" \t");
    if (last != std::wstring::npos && text[last] == L'm')
        text.erase(last);
    std::replace(text.begin(), text.end(), L',', L'.');
    double metres = 0;
    if (!cadhost::ParseNumberText(text, metres))
        return std::nullopt;
    return metres;
}

// Disables the reactor while it lives.
class ReactorPause {
public:
    explicit ReactorPause(KaRibbonReactor* reactor) : m_reactor(reactor)
    {
        // A null reactor is allowed: BuildPanel fills the stamp list before Create has made one.
        if (m_reactor)
            m_reactor->SetEnabled(false);
    }
    ~ReactorPause()
    {
        // Enables without regard to the state before, so an inner pause would end an outer one
        // early.
        if (m_reactor)
            m_reactor->SetEnabled(true);
    }
    ReactorPause(const ReactorPause&) = delete;
    ReactorPause& operator=(const ReactorPause&) = delete;

private:
    KaRibbonReactor* m_reactor;
};

} // namespace

KaRibbonBuilder::KaRibbonBuilder(KaVemoAutoCad& controller, StringSource strings)
    : m_controller(controller), m_strings(strings ? std::move(strings) : StringSource(&KaVemoPluginString))
{
    // Both views capture this, so the destructor has to clear them, and the controller must
    // outlive the builder.
    m_controller.SetReflHeightView([this](double metres) { SetReflHeightText(metres); });
    m_controller.SetStampListView([this](const KaCadPointStempelDatabase&) { FillStampList(); });
}

KaRibbonBuilder::~KaRibbonBuilder()
{
    m_controller.SetReflHeightView(nullptr);
    m_controller.SetStampListView(nullptr);
    if (AcRibbonPaletteSet* palette = acedRibbonPaletteSet(false)) {
        // The panel goes with the module, so that a module loaded again does not find the old one's items.
        for (const auto& tab : palette->ribbonControl()->tabs()) {
            if (m_panel && tab->removePanel(m_panel))
                break;
        }
        // The host holds a plain pointer to the reactor, which is deleted with m_reactor after
        // this body, so it has to be unregistered first.
        if (m_reactor)
            palette->removeReactor(m_reactor.get());
    }
    if (Installed() == this)
        Installed() = nullptr;
}

KaRibbonBuilder* KaRibbonBuilder::Instance() { return Installed(); }

KaRibbonBuilder* KaRibbonBuilder::SetInstance(KaRibbonBuilder* builder)
{
    KaRibbonBuilder* before = Installed();
    Installed() = builder;
    return before;
}

// Counts on with each call, refilled stamp entries included. In the first build the panel gets 0,
// the text box 1, the combo 2, the eleven buttons 3 to 13 and the first stamp entry 14.
std::wstring KaRibbonBuilder::NewId() { return StringPrintf(L"KASOVEMO_RBN_%u", m_nextId++); }

bool KaRibbonBuilder::Create()
{
    // The reactor marks a finished build; a call that found the ribbon not ready leaves it null,
    // so Create can be tried again.
    if (m_reactor)
        return true;
    m_imageFolder = KaGetPath(GetDllPath());
    AcRibbonPaletteSet* palette = acedRibbonPaletteSet(true);
    if (!palette || !palette->isReady())
        return false;
    AcRibbonControl* ribbon = palette->ribbonControl();
    AcRibbonTab* tab = nullptr;
    for (const wchar_t* home : kHomeTabs) {
        if ((tab = ribbon->findTab(home)))
            break;
    }
    if (!tab)
        tab = palette->defaultTab();
    // The assignment inside the condition takes an own tab that is already in the ribbon; a new
    // one is made only when that search fails too.
    if (!tab && !(tab = ribbon->findTab(kOwnTab))) {
        auto own = std::make_unique<AcRibbonTab>();
        own->setId(kOwnTab);
        own->setName(kOwnTab);
        own->setTitle(kPanelName);
        if (ribbon->addTab(std::move(own)) == Acad::eOk)
            tab = ribbon->findTab(kOwnTab);
        else
            KaHostPrintf(L"Error when adding KASOPLANUM TAB");
    }
    if (tab)
        BuildPanel(*tab);
    // Registered after the panel is filled, so setting the first values raises no event here.
    m_reactor = std::make_unique<KaRibbonReactor>(*this);
    palette->addReactor(m_reactor.get());
    return true;
}

std::unique_ptr<AcRibbonItem> KaRibbonBuilder::MakeItem(AcRibbonItem::Kind kind, int style, const wchar_t* name,
                                                        std::uint32_t stringId, const wchar_t* macro)
{
    auto item = std::make_unique<AcRibbonItem>(kind);
    item->setStyle(style);
    if (kind == AcRibbonItem::kSeparator)
        return item;
    std::wstring text = m_strings(stringId);
    if (text.empty())
        text = StringPrintf(MissingStringFormat(kind), static_cast<int>(stringId), static_cast<int>(stringId));
    // The first line is the label and the whole string the tooltip; without a line break find
    // gives npos and both are the same.
    item->setText(text.substr(0, text.find(L'\n')));
    item->setToolTip(text);
    item->setName(name);
    item->setId(kind == AcRibbonItem::kToggleButton ? std::wstring(name) : NewId());
    item->setImage(KaMakeFilename(m_imageFolder, name + std::wstring(ImageSuffix(style))));
    if (macro)
        item->setMacro(macro);
    return item;
}

void KaRibbonBuilder::BuildPanel(AcRibbonTab& tab)
{
    auto source = std::make_unique<AcRibbonPanelSource>();
    source->setId(kPanelName);
    source->setTitle(kPanelName);
    source->setName(kPanelName);
    auto panel = std::make_unique<AcRibbonPanel>();
    m_panelId = NewId();
    panel->setId(m_panelId);

    AcRibbonItem* row = nullptr;
    int rowNumber = -1;
    for (const ItemRecord& record : kItems) {
        std::unique_ptr<AcRibbonItem> item =
            MakeItem(record.kind, record.style, record.name, record.stringId, record.macro);
        // The id has to be read before the item is moved into its row.
        if (record.kind == AcRibbonItem::kTextBox)
            m_textBoxId = item->id();
        else if (record.kind == AcRibbonItem::kCombo)
            m_comboId = item->id();
        // A separator goes straight into the panel source, and clearing row makes the next item
        // open a new row panel.
        if (record.row == 0) {
            source->addItem(std::move(item));
            row = nullptr;
            continue;
        }
        if (!row || record.row != rowNumber) {
            row = source->addItem(std::make_unique<AcRibbonItem>(AcRibbonItem::kRowPanel));
            rowNumber = record.row;
        } else {
            row->addChild(std::make_unique<AcRibbonItem>(AcRibbonItem::kRowBreak));
        }
        row->addChild(std::move(item));
    }
    panel->setSource(std::move(source));
    m_panel = tab.addPanel(std::move(panel));
    // Both calls find their items through the ribbon, so they have to follow addPanel. Unless a
    // height came earlier, the remembered one is -1, so 0 differs from it and the box shows "0.000
    // m".
    FillStampList();
    SetReflHeightText(0.0);
}

AcRibbonItem* KaRibbonBuilder::FindItem(const std::wstring& id) const
{
    AcRibbonPaletteSet* palette = acedRibbonPaletteSet(false);
    return (palette && !id.empty()) ? palette->ribbonControl()->findItem(id) : nullptr;
}

bool KaRibbonBuilder::FillStampList()
{
    // Clearing and refilling the combo could otherwise come back as item events and change the
    // chosen stamp.
    const ReactorPause pause(m_reactor.get());
    AcRibbonItem* combo = FindItem(m_comboId);
    if (!combo)
        return false;
    combo->removeChildren();
    const KaCadPointStempelDatabase& stamps = m_controller.StampDatabase();
    const int current = stamps.GetCurrentStempelIndex();
    int index = 0;
    for (const KaCadPointStempel& stamp : stamps.GetStempelObjects()) {
        auto entry = std::make_unique<AcRibbonItem>(AcRibbonItem::kButton);
        entry->setId(NewId());
        entry->setText(stamp.name);
        std::wstring toolTip;
        for (const KaCadPointStempelElement& element : stamp.elements)
            toolTip += element.GetAsTokenText() + L"\n";
        entry->setToolTip(toolTip);
        // Image numbers run from 1 to 9 and start again: index 8 gives 9, index 9 gives 1.
        const std::wstring image = StringPrintf(L"KAV_PointNbr%d_16.png", index % kStampImages + 1);
        entry->setImage(KaMakeFilename(m_imageFolder, image));
        combo->addChild(std::move(entry));
        if (index == current)
            combo->setCurrent(index);
        ++index;
    }
    combo->setEnabled(stamps.IsActive());
    return true;
}

void KaRibbonBuilder::SetReflHeightText(double metres)
{
    if (metres != m_shownHeight)
        ShowHeight(metres);
}

void KaRibbonBuilder::ShowHeight(double metres)
{
    // Writes the box even when the height is unchanged, which OnTextBoxChanged needs: after "abc"
    // is typed the remembered height is the same, but the text in the box is not.
    m_shownHeight = metres;
    if (AcRibbonItem* box = FindItem(m_textBoxId))
        box->setValue(StringPrintfShown(L"%.3f m", metres));
}

void KaRibbonBuilder::OnItemExecuted(AcRibbonItem& item)
{
    const std::wstring& id = item.id();
    const bool checked = item.isChecked();
    if (id == kToggleStart) {
        if (checked) {
            // Reconnect returns KaVemoDone even when the main program is absent, so the connection
            // is asked for separately.
            m_controller.Reconnect();
            if (!m_controller.IsConnected())
                m_controller.SayMainProgramUnreachable();
        }
    } else if (id == kToggleMeasureAll) {
        if (checked)
            m_controller.MeasureAll();
    } else if (id == kTogglePointNbr) {
        if (checked)
            KavSetPointNbr();
        FillStampList();
    } else if (AcRibbonItem* combo = FindItem(m_comboId)) {
        // A chosen stamp labels the points drawn from now on.
        const auto& entries = combo->children();
        // Entries get new ids with each refill, so a stamp is known by its place in the combo,
        // which equals its index in the database. A command button matches no entry and changes
        // nothing here; its macro does the work.
        const auto chosen =
            std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.get() == &item; });
        if (chosen != entries.end())
            m_controller.StampDatabase().SetSelStempel(static_cast<int>(chosen - entries.begin()));
    }
    // Releases a toggle after its action, so that it works like a push button and the next click
    // finds it unchecked.
    item.setChecked(false);
}

void KaRibbonBuilder::OnTextBoxChanged(const std::wstring& text)
{
    const std::optional<double> metres = ReadMetres(text);
    // The optional is tested first, so it is read only when it holds a number. "12 m" reads as 12
    // and is refused, since the limit is 10.
    if (!metres || !KaIsReflHeightInRange(*metres)) {
        KaHostPrintf(L"%ls", KaVemoPluginMessage(kStrTypedReflHeight, {text}).c_str());
        ShowHeight(m_shownHeight);
        return;
    }
    // False also comes back while a received height is being shown; nothing is sent then.
    if (!m_controller.SendReflHeight(*metres))
        dbgprintf("KaRibbonBuilder: the main program did not take the reflector height\n");
    ShowHeight(*metres);
}

void KaRibbonCreate()
{
    if (KaRibbonBuilder* builder = KaRibbonBuilder::Instance())
        builder->Create();
}
