#include "core/util/KaCLocale.h"
#include "core/util/KaTextCodec.h"
#include "drivers/common/CDlgPropertyValueModel.h"
#include "drivers/common/CDriverSettings.h"
#include "drivers/common/DriverStrings.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

DriverSettingsLayout ProbeLayout()
{
    DriverSettingsLayout layout;
    layout.driverKey = "DialogProbe";
    layout.texts = {
        {"ACK", "?\\r\\n", vemo::kCapAcknowledge},
        {"INIT", "I\\r"}, // no item edits it
        {"GETMEASALL", "FMS\\r", vemo::kCapMeasureAll},
    };
    layout.defaultDevice.terminator = '>';
    layout.defaultDevice.absDistanceError = 2;
    layout.defaultDevice.angleError = 1.5;
    return layout;
}

PropertyDialogTemplate ProbeTemplate()
{
    PropertyDialogTemplate dialog;
    dialog.title = L"Probe Konfiguration ";
    dialog.groups = {PropertyDialogTemplate::TextGroup(kStrSentData, {{kStrCommandAck, "ACK"},
                                                                       {kStrCommandMeasureAll, "GETMEASALL"}}),
                     PropertyDialogTemplate::DeviceGroup(),
                     {kStrCommunication, {{kStrEndOfText, PropertyValue::EndOfText}}}};
    return dialog;
}

class FakeHost;

class FakeEditor : public CDlgPropertyValueEditor {
public:
    explicit FakeEditor(FakeHost& host);
    ~FakeEditor() override;
    std::wstring Text() const override { return text; }
    void SetText(const std::wstring& value) override { text = value; }
    void Focus() override { ++focused; }

    FakeHost& host;
    std::wstring text;
    int focused = 0;
};

// Makes editors (unless told not to) and knows the one that is open.
class FakeHost : public CDlgPropertyValueEditorHost {
public:
    std::unique_ptr<CDlgPropertyValueEditor> CreateEditor(std::size_t maxLength) override
    {
        if (!canCreate)
            return nullptr;
        ++created;
        lastMaxLength = maxLength;
        return std::make_unique<FakeEditor>(*this);
    }

    bool canCreate = true;
    int created = 0;
    std::size_t lastMaxLength = 0;
    FakeEditor* open = nullptr;
};

FakeEditor::FakeEditor(FakeHost& owner) : host(owner)
{
    EXPECT_EQ(host.open, nullptr) << "two editors open at once";
    host.open = this;
}

FakeEditor::~FakeEditor()
{
    host.open = nullptr;
}

class DialogModel : public ::testing::Test {
protected:
    void SetUp() override { model.BuildItems(); }

    CDlgPropertyValueItem* Find(const CDlgPropertyValueItem::Children& items, uint32_t labelId)
    {
        for (const auto& item : items) {
            if (item->LabelId() == labelId)
                return item.get();
            if (auto* children = item->GetChildren())
                if (auto* found = Find(*children, labelId))
                    return found;
        }
        return nullptr;
    }

    CDlgPropertyValueItem* Item(uint32_t labelId, CDlgPropertyValueModel* dialog = nullptr)
    {
        CDlgPropertyValueItem* item = Find((dialog ? *dialog : model).Groups(), labelId);
        EXPECT_NE(item, nullptr) << labelId;
        return item;
    }

    bool Select(uint32_t labelId, CDlgPropertyValueModel* dialog = nullptr)
    {
        return (dialog ? *dialog : model).OnSelChangingTree(Item(labelId, dialog));
    }

    // Another dialog on the settings as they are now.
    std::unique_ptr<CDlgPropertyValueModel> Open()
    {
        auto dialog = std::make_unique<CDlgPropertyValueModel>(settings, ProbeTemplate(), host);
        dialog->BuildItems();
        return dialog;
    }

    // Selects the item and types the text into its editor.
    void Edit(uint32_t labelId, const std::wstring& text)
    {
        ASSERT_TRUE(Select(labelId));
        ASSERT_NE(host.open, nullptr);
        host.open->text = text;
    }

    kasotest::TempRegistry reg; // also records the messages shown
    CDriverSettings settings{ProbeLayout()};
    FakeHost host;
    CDlgPropertyValueModel model{settings, ProbeTemplate(), host};
};

TEST_F(DialogModel, BuildsTheDriversGroupsWithTheirGermanLabels)
{
    std::vector<std::wstring> labels;
    for (const auto& group : model.Groups()) {
        labels.push_back(group->Label());
        for (const auto& item : *group->GetChildren())
            labels.push_back(L"  " + item->Label());
    }
    EXPECT_EQ(labels, (std::vector<std::wstring>{
                          L"Gesendete Daten", L"  Befehl ACK", L"  Befehl Messung  (ALL)", L"Geräteparameter",
                          L"  Parallelabstand [mm]", L"  Absoluter Fehler Streckenmessung [mm]",
                          L"  Relativer Fehler Streckenmessung [ppm]", L"  Fehler Winkelmessung [mgon]",
                          L"Kommunikations Parameter", L"  Textende-Zeichen"}));
    EXPECT_EQ(model.CurrentItem(), nullptr);
    EXPECT_EQ(host.created, 0);
}

TEST_F(DialogModel, OneEditorFollowsTheSelectionAndKeepsWhatWasTyped)
{
    Edit(kStrCommandAck, L"A\\r");
    EXPECT_EQ(host.lastMaxLength, 199u);

    // Another item: the first editor closes with its text kept, the new one shows its own value.
    ASSERT_TRUE(Select(kStrCommandMeasureAll));
    ASSERT_NE(host.open, nullptr);
    EXPECT_EQ(host.open->text, L"FMS\\r");

    // The current item again: nothing happens.
    host.open->text = L"FMX\\r";
    ASSERT_TRUE(Select(kStrCommandMeasureAll));
    EXPECT_EQ(host.created, 2);
    EXPECT_EQ(host.open->text, L"FMX\\r");

    // A group closes the editor and shows none, but becomes current.
    ASSERT_TRUE(Select(kStrDeviceParameters));
    EXPECT_EQ(host.open, nullptr);
    EXPECT_EQ(model.CurrentItem(), Item(kStrDeviceParameters));

    // Nothing reaches the settings before OK.
    EXPECT_EQ(settings.Text("ACK"), "?\\r\\n");
    ASSERT_TRUE(model.OnOK());
    EXPECT_EQ(settings.Text("ACK"), "A\\r");
    EXPECT_EQ(settings.Decoded("ACK"), "A\r");
    EXPECT_EQ(settings.Decoded("GETMEASALL"), "FMX\r");
}

TEST_F(DialogModel, OkRightAfterOpeningCommitsUnchangedValuesAndDecodesAgain)
{
    settings.Text("GETMEASALL") = "NEW\\r"; // not decoded yet
    settings.Device().angleError = 0.1 + 0.2;
    ASSERT_TRUE(Open()->OnOK());
    EXPECT_EQ(settings.Decoded("GETMEASALL"), "NEW\r");
    EXPECT_EQ(double(settings.Device().angleError), 0.1 + 0.2) << "an item never opened keeps every bit";
    EXPECT_EQ(settings.Device().terminator, '>');
    EXPECT_TRUE(reg.Messages().empty());
}

TEST_F(DialogModel, NumbersShowFifteenDigitsWithAPointWhateverTheLocale)
{
    const KaCLocale german(LC_NUMERIC, "de_DE.UTF-8");
    if (std::strtod("1,5", nullptr) != 1.5)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";
    struct Case {
        double value;
        const wchar_t* shown;
    };
    const Case cases[] = {{0.1 + 0.2, L"0.3"}, {2, L"2"}, {-0.5, L"-0.5"}, {1e-5, L"1e-05"},
                          {123456789012345678.0, L"1.23456789012346e+17"}};
    for (const Case& c : cases) {
        settings.Device().parallelOffset = c.value;
        const auto dialog = Open();
        ASSERT_TRUE(Select(kStrParallelOffset, dialog.get()));
        ASSERT_NE(host.open, nullptr);
        EXPECT_EQ(host.open->text, c.shown) << c.value;
        host.open->text = L" 1.25 ";
        ASSERT_TRUE(dialog->OnOK());
        EXPECT_EQ(double(settings.Device().parallelOffset), 1.25);
    }
}

TEST_F(DialogModel, ATextThatIsNoNumberKeepsTheSelectionAndSaysWhy)
{
    for (const wchar_t* text : {L"abc", L"", L"  ", L"1,5", L"0x10", L"inf", L"nan", L"1e999", L"2.5 mm"}) {
        SCOPED_TRACE(testing::Message() << wstring2string(text));
        Edit(kStrAngleError, text);
        FakeEditor* editor = host.open;
        const std::size_t shown = reg.Messages().size();

        EXPECT_FALSE(Select(kStrCommandAck));
        EXPECT_EQ(model.CurrentItem(), Item(kStrAngleError));
        ASSERT_EQ(host.open, editor) << "the editor stays open with the text";
        EXPECT_EQ(editor->text, text);
        EXPECT_EQ(editor->focused, 1);
        ASSERT_EQ(reg.Messages().size(), shown + 1);
        EXPECT_EQ(reg.Messages().back(), "Fehler Winkelmessung [mgon]:\nBitte geben Sie eine Zahl ein.");

        // OK is refused the same way, and nothing was written.
        EXPECT_FALSE(model.OnOK());
        EXPECT_EQ(reg.Messages().size(), shown + 2);
        EXPECT_EQ(double(settings.Device().angleError), 1.5);
        editor->text = L"1.5";
        ASSERT_TRUE(Select(kStrCommandAck));
    }
    for (const auto& [text, value] : {std::pair{L"-3e-2", -0.03}, {L"+7", 7.0}, {L"\t4.\t", 4.0}, {L".5", 0.5}}) {
        Edit(kStrAngleError, text);
        ASSERT_TRUE(model.OnOK());
        EXPECT_EQ(double(settings.Device().angleError), value);
        ASSERT_TRUE(Select(kStrCommandAck));
    }
}

TEST_F(DialogModel, ATextItemKeepsAtMost199Characters)
{
    const std::wstring umlauts(199, L'Ä');
    Edit(kStrCommandAck, umlauts);
    Edit(kStrCommandMeasureAll, std::wstring(250, L'x'));
    ASSERT_TRUE(model.OnOK());
    EXPECT_EQ(string2wstring(settings.Text("ACK")), umlauts);
    EXPECT_EQ(settings.Text("GETMEASALL"), std::string(199, 'x'));
}

// The terminator is edited escaped, as the command texts are: "\r" is CR. A text that gives no character
// (a NUL terminator would never cut a record) keeps the dialog open and says why.
TEST_F(DialogModel, EndOfTextIsEditedEscapedAndNeverEmpty)
{
    struct Case {
        const wchar_t* shown; // the terminator before, as the item shows it
        const wchar_t* typed;
        char terminator;
    };
    const Case cases[] = {
        {L">", L"\\r", '\r'}, {L"\\r", L"\\n", '\n'}, {L"\\n", L"#x", '#'}, {L"#", L"\\\\", '\\'},
        {L"\\\\", L"\\t", '\t'}, {L"\\t", L"\\s", ' '}, {L"\\s", L"\x03", '\x03'}, {L"\x03", L">", '>'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wstring2string(c.typed));
        const auto dialog = Open();
        ASSERT_TRUE(Select(kStrEndOfText, dialog.get()));
        EXPECT_EQ(host.open->text, c.shown);
        host.open->text = c.typed;
        ASSERT_TRUE(dialog->OnOK());
        EXPECT_EQ(settings.Device().terminator, c.terminator);
    }
    for (const wchar_t* empty : {L"", L"\\"}) {
        SCOPED_TRACE(wstring2string(empty));
        const auto dialog = Open();
        ASSERT_TRUE(Select(kStrEndOfText, dialog.get()));
        FakeEditor* editor = host.open;
        editor->text = empty;
        const std::size_t shown = reg.Messages().size();
        EXPECT_FALSE(dialog->OnOK());
        ASSERT_EQ(host.open, editor) << "the editor stays open with the text";
        EXPECT_EQ(editor->focused, 1);
        ASSERT_EQ(reg.Messages().size(), shown + 1);
        EXPECT_EQ(reg.Messages().back().rfind("Textende-Zeichen:\n", 0), 0u) << reg.Messages().back();
        EXPECT_FALSE(Select(kStrCommandAck, dialog.get()));
        EXPECT_EQ(settings.Device().terminator, '>');
        editor->text = L"\\r";
        ASSERT_TRUE(dialog->OnOK());
        EXPECT_EQ(settings.Device().terminator, '\r');
        settings.Device().terminator = '>';
    }
}

// A terminator of 0 from an old registry value is shown empty; OK without a new one leaves it for the user
// to mend, it is not made up.
TEST_F(DialogModel, EndOfTextNotTypedLeavesTheTerminatorAsItWas)
{
    settings.Device().terminator = '\0';
    const auto dialog = Open();
    ASSERT_TRUE(Select(kStrEndOfText, dialog.get()));
    EXPECT_EQ(host.open->text, L"");
    ASSERT_TRUE(Select(kStrCommandAck, dialog.get())) << "an untouched item closes";
    ASSERT_TRUE(dialog->OnOK());
    EXPECT_EQ(settings.Device().terminator, '\0');
}

TEST_F(DialogModel, CancelKeepsNothingAlsoAfterReset)
{
    settings.Text("INIT") = "X";
    settings.Text("ACK") = "MINE\\r";
    settings.Device().angleError = 9;
    settings.Device().terminator = '$';
    settings.DecodeCommands();
    {
        const auto dialog = Open();
        ASSERT_TRUE(Select(kStrParallelOffset, dialog.get()));
        host.open->text = L"3";
        // Reset with an editor open: its text goes, the items hold the defaults.
        dialog->OnReset();
        EXPECT_EQ(host.open, nullptr);
        EXPECT_EQ(dialog->CurrentItem(), nullptr);
        ASSERT_TRUE(Select(kStrAngleError, dialog.get()));
        EXPECT_EQ(host.open->text, L"1.5");
        ASSERT_TRUE(Select(kStrCommandAck, dialog.get()));
        EXPECT_EQ(host.open->text, L"?\\r\\n");
        host.open->text = L"AFTER\\r";
        ASSERT_TRUE(Select(kStrEndOfText, dialog.get()));
        EXPECT_EQ(host.open->text, L">");
    } // Cancel: the dialog goes without OK.
    EXPECT_EQ(settings.Text("INIT"), "X");
    EXPECT_EQ(settings.Text("ACK"), "MINE\\r");
    EXPECT_EQ(settings.Decoded("ACK"), "MINE\r");
    EXPECT_EQ(double(settings.Device().angleError), 9);
    EXPECT_EQ(double(settings.Device().parallelOffset), 0);
    EXPECT_EQ(settings.Device().terminator, '$');
}

TEST_F(DialogModel, OkAfterResetWritesTheDefaultsAndWhatWasEditedSince)
{
    settings.Text("INIT") = "X";
    settings.Device().angleError = 9;
    settings.Device().parallelOffset = 4;
    Edit(kStrCommandMeasureAll, L"LOST");
    model.OnReset();
    Edit(kStrCommandAck, L"AFTER\\r");
    ASSERT_TRUE(model.OnOK());
    EXPECT_EQ(settings.Text("INIT"), "I\\r") << "a setting without an item takes its default too";
    EXPECT_EQ(settings.Decoded("INIT"), "I\r");
    EXPECT_EQ(settings.Decoded("ACK"), "AFTER\r");
    EXPECT_EQ(settings.Text("GETMEASALL"), "FMS\\r");
    EXPECT_EQ(double(settings.Device().angleError), 1.5);
    EXPECT_EQ(double(settings.Device().parallelOffset), 0);
    EXPECT_EQ(settings.Device().terminator, '>');
}

TEST_F(DialogModel, AnItemWhoseEditorCannotBeMadeIsStillSelectable)
{
    host.canCreate = false;
    EXPECT_TRUE(Select(kStrAngleError));
    EXPECT_EQ(model.CurrentItem(), Item(kStrAngleError));
    EXPECT_TRUE(Select(kStrCommandAck));
    EXPECT_TRUE(model.OnOK());
    EXPECT_EQ(double(settings.Device().angleError), 1.5);
}

} // namespace
