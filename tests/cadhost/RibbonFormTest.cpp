/*
 * Feeds scripted words to a cadhost session and checks what they do to a ribbon and to a form. The
 * ribbon tests share a fixture that hangs a small panel into the home tab and listens with a
 * recording reactor, so one list shows both which events came and their order. The form test binds
 * a form to local variables through lambdas and runs it twice over: inside a point prompt and
 * modally. Reactor and form are handed over as plain pointers, so they are taken off again before
 * they are destroyed.
 */
#include "cadhost/AcRibbonPaletteSet.h"
#include "cadhost/AcedFunctions.h"
#include "cadhost/Session.h"
#include "tests/cadhost/TestCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CountingReactor : public AcRibbonReactor {
public:
    // Both queries answer from one flag, so a test turns the two kinds of event on or off
    // together.
    bool isItemExecutedEnabled() const override { return enabled; }
    bool isTextBoxChangedEnabled() const override { return enabled; }
    void onItemExecuted(AcRibbonItem* item) override { events.push_back(L"executed " + item->id()); }
    void onTextBoxChanged(AcRibbonItem* box, const std::wstring& text) override
    {
        events.push_back(L"text " + box->id() + L" " + text);
    }
    bool enabled = true;
    std::vector<std::wstring> events;
};

// Members are destroyed in reverse order, the reactor before the session, which is why TearDown
// has to unhook it first.
class CadhostRibbonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        palette = acedRibbonPaletteSet(true);
        ASSERT_NE(palette, nullptr);
        AcRibbonTab* home = palette->ribbonControl()->findTab(L"BRICSCAD.rtHome");
        ASSERT_NE(home, nullptr);
        auto source = std::make_unique<AcRibbonPanelSource>();
        source->setTitle(L"Panel");
        auto row = std::make_unique<AcRibbonItem>(AcRibbonItem::kRowPanel);
        // The lambda holds row by reference and returns the pointer addChild gives back, since
        // item is empty after the move. It can only be used until row itself is moved into the
        // source.
        auto add = [&](AcRibbonItem::Kind kind, const std::wstring& id) {
            auto item = std::make_unique<AcRibbonItem>(kind);
            item->setId(id);
            return row->addChild(std::move(item));
        };
        add(AcRibbonItem::kToggleButton, L"toggle");
        add(AcRibbonItem::kButton, L"button")->setMacro(L"Probe");
        add(AcRibbonItem::kTextBox, L"height");
        AcRibbonItem* combo = add(AcRibbonItem::kCombo, L"stamps");
        // The entries get the indexes 0 and 1: selecting 1 means s2, and 2 is already past the
        // end.
        for (const wchar_t* id : {L"s1", L"s2"}) {
            auto entry = std::make_unique<AcRibbonItem>(AcRibbonItem::kButton);
            entry->setId(id);
            combo->addChild(std::move(entry));
        }
        source->addItem(std::move(row));
        auto panel = std::make_unique<AcRibbonPanel>();
        panel->setId(L"panel");
        panel->setSource(std::move(source));
        home->addPanel(std::move(panel));
        palette->addReactor(&reactor);
    }
    void TearDown() override
    {
        // gtest runs TearDown even when an assertion stopped SetUp, so palette can still be null
        // here.
        if (palette)
            palette->removeReactor(&reactor);
    }

    cadhost::Session session;
    AcRibbonPaletteSet* palette = nullptr;
    CountingReactor reactor;
};

TEST_F(CadhostRibbonTest, UserEventsReachTheReactorWhileItIsEnabled)
{
    int probes = 0;
    TestCommand probe(0, L"Probe", L"Probe", [&] { ++probes; });
    // One flat script: RIBBON, a verb and an item id, then for Select and Text one more word as
    // the value. "1,5" stays a single word and reaches the reactor unchanged.
    session.Execute({L"RIBBON", L"Click", L"toggle", L"RIBBON", L"Select", L"stamps", L"1", L"RIBBON", L"Text",
                     L"height", L"1,5", L"RIBBON", L"Click", L"button"});
    // A choice in the combo is reported as the execution of the chosen entry s2, not of stamps.
    EXPECT_THAT(reactor.events, ElementsAre(L"executed toggle", L"executed s2", L"text height 1,5", L"executed button"));
    EXPECT_TRUE(palette->ribbonControl()->findItem(L"toggle")->isChecked());
    EXPECT_EQ(palette->ribbonControl()->findItem(L"stamps")->current(), 1);
    // A button's macro runs as a command.
    EXPECT_EQ(probes, 1);

    reactor.enabled = false;
    reactor.events.clear();
    // The click succeeds although the reactor hears nothing: the result does not depend on a
    // listener.
    EXPECT_TRUE(palette->click(L"toggle"));
    EXPECT_TRUE(reactor.events.empty());
    // Changes made by program fire nothing.
    reactor.enabled = true;
    // The reactor is enabled again beforehand, otherwise an empty list would prove nothing about
    // changes by program.
    palette->ribbonControl()->findItem(L"height")->setValue(L"2.000 m");
    EXPECT_TRUE(reactor.events.empty());
    EXPECT_FALSE(palette->click(L"nothing"));
    EXPECT_FALSE(palette->choose(L"stamps", 2));
}

TEST_F(CadhostRibbonTest, ShowDescribesTheModel)
{
    session.Execute({L"RIBBON", L"Show"});
    EXPECT_THAT(session.Transcript(), HasSubstr(L"tab BRICSCAD.rtHome"));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"button button -> Probe"));
}

// Stands outside the fixture because SetUp insists on the home tab that is left out here.
TEST(CadhostRibbon, AHostWithoutHomeTabsHasNone)
{
    cadhost::Session::Options options;
    options.hostTabs.clear();
    options.ribbonReady = false;
    cadhost::Session session(options);
    AcRibbonPaletteSet* palette = acedRibbonPaletteSet(true);
    ASSERT_NE(palette, nullptr);
    EXPECT_FALSE(palette->isReady());
    EXPECT_TRUE(palette->ribbonControl()->tabs().empty());
    EXPECT_EQ(palette->defaultTab(), nullptr);
}

TEST(CadhostForms, AFormIsReadWrittenAndRunDuringAPrompt)
{
    cadhost::Session session;
    double width = 1.0;
    int ends = 0;
    cadhost::Form door(L"door");
    door.AddProperty(L"width", [&] { return std::to_wstring(width); },
                     [&](const std::wstring& text) {
                         try {
                             width = std::stod(text);
                         } catch (...) {
                             // stod throws on "x" before the assignment, so width keeps its 0.85
                             // and the form reports the line as invalid.
                             return false;
                         }
                         return true;
                     });
    door.AddAction(L"end", [&] { ++ends; });
    session.AddForm(&door);
    int status = 0;
    TestCommand measure(0, L"Measure", L"Measure", [&] {
        ads_point p;
        status = acedGetPoint(nullptr, L"Punkt: ", p);
    });
    // MEASURE opens the point prompt and the apostrophe runs FORM inside it. The empty word leaves
    // the form, and "2,3" then answers the prompt that was still waiting, hence RTNORM.
    session.Execute({L"MEASURE", L"'FORM", L"door", L"width=0.85", L"Width=x", L"end", L"", L"2,3"});
    EXPECT_DOUBLE_EQ(width, 0.85);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(status, RTNORM);
    EXPECT_THAT(session.Transcript(), HasSubstr(L"*Invalid* Width=x"));
    // The session is declared first and outlives door, so the form has to be removed before the
    // test ends.
    session.RemoveForm(&door);

    session.AddForm(&door);
    session.SetScript({L"width=2", L"^C"});
    // ^C makes the modal run return false, an empty line makes it return true.
    EXPECT_FALSE(session.RunFormModal(door));
    session.SetScript({L"width=3", L""});
    EXPECT_TRUE(session.RunFormModal(door));
    EXPECT_DOUBLE_EQ(width, 3.0);
    session.RemoveForm(&door);
}

} // namespace
