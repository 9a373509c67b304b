// The plug-in's ribbon panel: its rows, items and texts, the host tab it goes into, clicks that run commands
// and toggles, the stamp list and the reflector-height box shown from the controller.

#include "cadhost/AcDbMText.h"
#include "cadhost/AcRibbonPaletteSet.h"
#include "cadplugin/KaRibbonBuilder.h"
#include "cadplugin/KaVemoPluginStrings.h"
#include "tests/cadplugin/PluginFixture.h"
#include "vemotools/ipc/KaIpcMessageId.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Expected as the panel's title and name, and as the title of the plug-in's own tab.
constexpr const wchar_t* kPanel = L"KASOPLANUM KAVemo";

// Records the commands that start.
class StartedCommands : public AcEditorReactor {
public:
    // Registers itself with the current editor and leaves in the destructor, so an instance must
    // be made after the session and be gone before it. The host keeps only the pointer.
    StartedCommands() { acedEditor->addReactor(this); }
    ~StartedCommands() override { acedEditor->removeReactor(this); }
    void commandWillStart(const ACHAR* name) override { names.emplace_back(name); }
    std::vector<std::wstring> names;
};

// A stamp of one label with that token sequence.
KaCadPointStempel Stamp(const std::wstring& name, const std::wstring& tokens)
{
    KaCadPointStempel stamp;
    stamp.name = name;
    KaCadPointStempelElement label;
    label.sequence.SetTokenText(tokens);
    stamp.elements.push_back(label);
    return stamp;
}

class RibbonTest : public PluginTest {
protected:
    // The plug-in started with a ribbon, built from strings (null: the plug-in's table).
    void Start(KaRibbonBuilder::StringSource strings = nullptr)
    {
        // The builder must be installed before the plug-in starts: nothing else here builds the
        // panel, so the start has to find the instance.
        builder = std::make_unique<KaRibbonBuilder>(Controller(), std::move(strings));
        KaRibbonBuilder::SetInstance(builder.get());
        StartPlugin();
    }
    AcRibbonPaletteSet& Palette() { return *acedRibbonPaletteSet(false); }
    // Looks the item up anew on each call and gives null for an unknown id. StampList and
    // HeightText dereference the result, so they need a built panel.
    AcRibbonItem* Item(const std::wstring& id) { return Palette().ribbonControl()->findItem(id); }
    AcRibbonItem& StampList() { return *Item(builder->StampListId()); }
    std::wstring HeightText() { return Item(builder->HeightBoxId())->value(); }
    // The panel's source in the host's home tab.
    const AcRibbonPanelSource* HomePanel()
    {
        const AcRibbonTab* home = Palette().ribbonControl()->findTab(L"BRICSCAD.rtHome");
        // Null also when the tab holds more than one panel, so a result other than null shows as
        // well that the panel was not added twice.
        return home && home->panels().size() == 1 ? home->panels()[0]->source() : nullptr;
    }

    // A member of the derived class, so it is destroyed before the fixture's destructor unloads
    // the plug-in, and before the controller and the session it works with.
    std::unique_ptr<KaRibbonBuilder> builder;
};

TEST_F(RibbonTest, PanelGoesIntoTheHomeTabWithItsImagesBesideThePlugin)
{
    Start();
    const AcRibbonPanelSource* panel = HomePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Palette().ribbonControl()->findTab(L"BRICSCAD.rtHome")->panels()[0]->id(), L"KASOVEMO_RBN_0");
    EXPECT_EQ(panel->title(), kPanel);
    EXPECT_EQ(panel->name(), kPanel);

    // Items of a row are separated by row breaks; the images lie beside the plug-in file.
    const AcRibbonItem& row3 = *panel->items()[3];
    // Three items with a break between each two make five children: items at 0, 2 and 4, breaks at
    // 1 and 3.
    ASSERT_EQ(row3.children().size(), 5u);
    EXPECT_EQ(row3.children()[1]->kind(), AcRibbonItem::kRowBreak);
    EXPECT_EQ(row3.children()[3]->kind(), AcRibbonItem::kRowBreak);
    // The plug-in is linked into this test program.
    EXPECT_EQ(std::filesystem::path(builder->ImageFolder()),
              std::filesystem::canonical("/proc/self/exe").parent_path());
    // Row breaks carry no image and are passed over; every other item must name a file directly in
    // the image folder.
    for (const auto& row : panel->items())
        for (const auto& item : row->children())
            if (item->kind() != AcRibbonItem::kRowBreak) {
                EXPECT_EQ(std::filesystem::path(item->image()).parent_path(), builder->ImageFolder()) << item->id();
            }
    // Built with an empty, inactive stamp database and a height of 0.
    EXPECT_THAT(StampList().children(), IsEmpty());
    EXPECT_FALSE(StampList().isEnabled());
    EXPECT_EQ(HeightText(), L"0.000 m");
}

TEST_F(RibbonTest, MissingStringsGiveTheErrorTextOfTheirKind)
{
    // One text is withheld for each kind of item: toggle, button, combo box and text box. The
    // other ids still come from the plug-in's table, so KAV_ALL shows that a missing text does not
    // affect its neighbours.
    Start([](std::uint32_t id) {
        return id == 38002 || id == 38006 || id == 38005 || id == 9008 ? std::wstring() : KaVemoPluginString(id);
    });
    const struct {
        std::wstring id;
        std::wstring text;
    } cases[] = {
        {L"KAV_DoStart", L"CreateToggleButton: Error Load Resource 38002"},
        {L"KASOVEMO_RBN_3", L"CreateButton: Error Load Resource 38006"},
        {builder->StampListId(), L"CreateComboBox: Error Load Resource 38005"},
        {builder->HeightBoxId(), L"CreateTextBox: Error Load Resource 9008"},
        {L"KAV_ALL", L"Polare Messung"},
    };
    for (const auto& c : cases) {
        const AcRibbonItem* item = Item(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->text(), c.text);
        if (c.id != L"KAV_ALL") {
            // The tooltip is made of two texts with a newline between them, and the error text
            // stands in for both.
            EXPECT_EQ(item->toolTip(), c.text + L"\n" + c.text);
        }
    }
}

TEST_F(RibbonTest, EachButtonRunsItsCommand)
{
    Start();
    // Made after Start, so that only commands started by the clicks below are recorded.
    const StartedCommands started;
    const struct {
        std::wstring id;
        std::wstring command;
    } cases[] = {
        {L"KASOVEMO_RBN_3", L"KAVSTAMP"},         {L"KASOVEMO_RBN_4", L"KAVSTAMP2"},
        {L"KASOVEMO_RBN_5", L"KAVSTAMP3"},        {L"KASOVEMO_RBN_6", L"KAVGETPOINT"},
        {L"KASOVEMO_RBN_7", L"KAVEXPORTBLOCKSTOKAVEMO"}, {L"KASOVEMO_RBN_8", L"KAVEXPORTCOOTOACAD"},
        {L"KASOVEMO_RBN_9", L"KAVSETUCS"},        {L"KASOVEMO_RBN_10", L"KAVDRAWROOM"},
        {L"KASOVEMO_RBN_11", L"KAVDRAWROOMLINE"}, {L"KASOVEMO_RBN_12", L"KAVDRAWDOOR"},
        {L"KASOVEMO_RBN_13", L"KAVDRAWWINDOW"},
    };
    for (const auto& c : cases) {
        // The two Escapes cancel the prompts of the command that the click started, so the next
        // case begins with an idle command line.
        session.Execute({L"RIBBON", L"Click", c.id, L"^C", L"^C"});
        ASSERT_FALSE(started.names.empty()) << c.id;
        // The list is never emptied and also keeps the names from earlier clicks; the last entry
        // is the command of this one. Names arrive in global form and upper case.
        EXPECT_EQ(started.names.back(), c.command) << c.id;
        EXPECT_THAT(session.Transcript(), ::testing::Not(HasSubstr(L"Unknown command"))) << c.id;
    }

    // A stamp button places its stamp from the points measured after the click.
    session.Execute({L"RIBBON", L"Click", L"KASOVEMO_RBN_4", L"0,0,0", L"3,4,0", L""});
    ASSERT_EQ(Entities<AcDbMText>().size(), 1u);
    // The distance from 0,0,0 to 3,4,0 is 5 and the height difference 0. The \P between them is
    // the paragraph break of MText.
    EXPECT_EQ(std::wstring(Entities<AcDbMText>()[0]->contents()), L"D 5.000\\PDZ 0.000");
}

TEST_F(RibbonTest, PointNumberToggleRunsTheDialogFillsTheStampListAndSpringsBack)
{
    Start();
    // The texts after the id answer the dialog that the click opens, and the empty one accepts it.
    // The toggle serves as a push button: it must be unchecked again once the dialog is closed.
    session.Execute({L"RIBBON", L"Click", L"KAV_TogglePointNbr", L"active=1", L"tokens=Nr {NR}", L""});
    EXPECT_FALSE(Item(L"KAV_TogglePointNbr")->isChecked());
    ASSERT_EQ(StampList().children().size(), 1u);
    EXPECT_EQ(StampList().children()[0]->toolTip(), L"Nr {NR}\n");
    EXPECT_EQ(StampList().current(), 0);
    EXPECT_TRUE(StampList().isEnabled());

    // The next click runs the dialog again; cancelled, it changes nothing.
    session.Execute({L"RIBBON", L"Click", L"KAV_TogglePointNbr", L"active=0", L"^C"});
    EXPECT_TRUE(Controller().StampDatabase().IsActive());
    EXPECT_FALSE(Item(L"KAV_TogglePointNbr")->isChecked());
}

TEST_F(RibbonTest, StampListShowsTheDatabaseAndTheChosenStampLabelsTheNextPoints)
{
    // The database is filled before Start, so the list has to take its entries, its selection and
    // its enabled state from it while the panel is built. Indexes count from 0: selecting 1 means
    // S2.
    KaCadPointStempelDatabase& stamps = Controller().StampDatabase();
    for (int i = 1; i <= 10; ++i)
        stamps.AddStempel(Stamp(L"S" + std::to_wstring(i), L"Nr{NR} " + std::to_wstring(i)));
    ASSERT_TRUE(stamps.SetSelStempel(1));
    stamps.SetActive(true);
    Start();

    const AcRibbonItem& list = StampList();
    ASSERT_EQ(list.children().size(), 10u);
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(list.current(), 1);
    std::vector<std::wstring> images;
    for (const auto& entry : list.children()) {
        // Searching backwards from position 0 finds the folder only at the very start, so 0 means
        // that the path begins with it. Folder and slash are then cut off to leave the file name.
        EXPECT_EQ(entry->image().rfind(builder->ImageFolder() + L"/", 0), 0u);
        images.push_back(entry->image().substr(builder->ImageFolder().size() + 1));
    }
    EXPECT_EQ(images.front(), L"KAV_PointNbr1_16.png");
    EXPECT_EQ(images[8], L"KAV_PointNbr9_16.png");
    // There are nine numbered images, and the tenth entry begins again with the first: index 8
    // gives 9, index 9 gives 1.
    EXPECT_EQ(images[9], L"KAV_PointNbr1_16.png");
    EXPECT_EQ(list.children()[2]->text(), L"S3");
    EXPECT_EQ(list.children()[2]->toolTip(), L"Nr{NR} 3\n");

    // Chosen in the ribbon: the points drawn next carry that stamp's label.
    session.Execute({L"RIBBON", L"Select", builder->StampListId(), L"2"});
    EXPECT_EQ(stamps.GetCurrentStempelIndex(), 2);
    KaPointList points;
    points.Add(KaPoint(7, 1, 2, 0));
    ASSERT_TRUE(Deliver(KaIpcPointList, KaIpcCodec::Encode(points)));
    ASSERT_EQ(Entities<AcDbMText>().size(), 1u);
    EXPECT_EQ(std::wstring(Entities<AcDbMText>()[0]->contents()), L"Nr7 3");

    // Inactive: the list is disabled; refilled, entries get new ids.
    const std::wstring firstId = list.children()[0]->id();
    stamps.SetActive(false);
    ASSERT_TRUE(builder->FillStampList());
    EXPECT_FALSE(StampList().isEnabled());
    EXPECT_NE(StampList().children()[0]->id(), firstId);
    // Filling must leave the reactor enabled, or later choices in the list would go unheard.
    EXPECT_TRUE(builder->Reactor()->IsEnabled());
}

TEST_F(RibbonTest, ReceivedHeightIsShownOnceAndNotSentBack)
{
    Start();
    AcRibbonItem* box = Item(builder->HeightBoxId());
    ASSERT_TRUE(Deliver(KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(1.5)));
    EXPECT_EQ(box->value(), L"1.500 m");
    // The same height again leaves the box alone; another one replaces its text.
    box->setValue(L"edited");
    ASSERT_TRUE(Deliver(KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(1.5)));
    EXPECT_EQ(box->value(), L"edited");
    ASSERT_TRUE(Deliver(KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(-0.25)));
    EXPECT_EQ(box->value(), L"-0.250 m");
}

TEST_F(RibbonTest, PanelAndReactorLeaveWithTheBuilder)
{
    Start();
    ASSERT_NE(HomePanel(), nullptr);
    ASSERT_EQ(Palette().reactors().size(), 1u);
    // Destroying the builder must undo all it put into the host: the panel, the reactor and the
    // installed instance. The tab belongs to the host and stays, only empty.
    builder.reset();
    EXPECT_TRUE(Palette().ribbonControl()->findTab(L"BRICSCAD.rtHome")->panels().empty());
    EXPECT_TRUE(Palette().reactors().empty());
    EXPECT_EQ(KaRibbonBuilder::Instance(), nullptr);

    // A builder of a module loaded again finds its own items.
    builder = std::make_unique<KaRibbonBuilder>(Controller());
    KaRibbonBuilder::SetInstance(builder.get());
    KaRibbonCreate();
    // The height arrives through the controller, which must now reach the new builder's box. One
    // panel in the tab shows that nothing of the first builder was left beside it.
    ASSERT_TRUE(Deliver(KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(2)));
    EXPECT_EQ(HeightText(), L"2.000 m");
    EXPECT_EQ(Palette().ribbonControl()->findTab(L"BRICSCAD.rtHome")->panels().size(), 1u);
}

// Without the host's home tabs the panel goes into a tab of its own; a ribbon that is not ready gets nothing.
TEST(RibbonTab, HomeTabsInTurnThenTheOwnTab)
{
    // The first case lists the 3D tab before the 2D tab and still expects 2D: the order of
    // preference is the plug-in's, not that of the host's tabs. An unrelated tab is never used,
    // even if it is the only one.
    const struct {
        std::vector<std::wstring> hostTabs;
        bool ready;
        std::wstring tab; // where the panel goes; empty: nowhere
    } cases[] = {
        {{L"BRICSCAD.rtHome3D", L"BRICSCAD.rtHome2D"}, true, L"BRICSCAD.rtHome2D"},
        {{L"Other", L"BRICSCAD.rtHome3D"}, true, L"BRICSCAD.rtHome3D"},
        {{L"Other"}, true, L"KASOPLANUM"},
        {{}, true, L"KASOPLANUM"},
        {{L"BRICSCAD.rtHome"}, false, L""},
    };
    for (const auto& c : cases) {
        // Everything is made anew for each case, because the host's tabs are options of the
        // session and must be set before it is constructed. The builder, declared last, goes first
        // and finds the controller and the session still alive.
        const kasotest::TempRegistry registry;
        const ipctest::IpcRuntime runtime;
        cadhost::Session::Options options;
        options.hostTabs = c.hostTabs;
        options.ribbonReady = c.ready;
        cadhost::Session session(options);
        KaVemoAutoCad controller;
        KaRibbonBuilder builder(controller);
        // A ribbon that is not ready makes Create return false, and no reactor is left behind
        // either.
        EXPECT_EQ(builder.Create(), c.ready);
        AcRibbonControl& ribbon = *acedRibbonPaletteSet(false)->ribbonControl();
        // Each tab is checked, not only the expected one, so a panel put into a second tab would
        // be noticed. With an empty expected id no tab matches, and all must be without panels.
        for (const auto& tab : ribbon.tabs()) {
            const bool holds = tab->id() == c.tab;
            EXPECT_EQ(tab->panels().size(), holds ? 1u : 0u) << tab->id();
            if (holds && tab->id() == L"KASOPLANUM") {
                EXPECT_EQ(tab->name(), L"KASOPLANUM");
                EXPECT_EQ(tab->title(), kPanel);
            }
        }
        // The plug-in's own tab may exist only where it is used; it must not appear beside a home
        // tab that took the panel.
        EXPECT_EQ(ribbon.findTab(L"KASOPLANUM") != nullptr, c.tab == L"KASOPLANUM");
        EXPECT_EQ(builder.Reactor() != nullptr, c.ready);
    }
}

} // namespace
