/*
 * Checks the exchange of numbers between variables and edit fields, in both directions and while
 * the user is typing. A run goes through one exchange object, which carries the direction and a
 * failure flag from field to field. Reading parses the text by the user's locale and leaves the
 * variable alone when the text is refused; writing uses a printf-like format whose tail is the
 * unit. Message boxes are recorded, so the tests can compare the complaints too.
 */
#include "uikit/KaDataExchange.h"

#include "tests/support/ScopedUserLocale.h"
#include "tests/support/TempRegistry.h"
#include "tests/support/WaitUntil.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Exchange {
    QLineEdit edit;
    double value = 0;

    // Returns true when the text was accepted. The exchange object is made anew for each call
    // because a failure sticks to it and would stop later reads.
    bool Read(const char* text, const wchar_t* format = L"%.3f m", bool writeBack = false)
    {
        edit.setText(QString::fromUtf8(text));
        KaDataExchange dx(true);
        DDX_Text(dx, &edit, value, format, writeBack);
        return !dx.Failed();
    }
};

TEST(DataExchange, WritesTheValueInItsFormat)
{
    Exchange e;
    e.value = 1.23456;
    KaDataExchange dx(false);
    DDX_Text(dx, &e.edit, e.value, L"%.3f m", true);
    EXPECT_EQ(e.edit.text(), "1.235 m");
    int minutes = 10;
    DDX_Text(dx, &e.edit, minutes, L"%d min", false);
    EXPECT_EQ(e.edit.text(), "10 min");
}

TEST(DataExchange, ReadsANumberAndComplainsAboutNone)
{
    kasotest::TempRegistry registry; // records the message boxes
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.5 m", true, 1.5},   {"  -2,25 m", true, -2.25}, {"1e3", true, 1000}, {"7", true, 7},
        {"m 1.5", false, 9},    {"", false, 9},             {"inf", false, 9},   {"1e999", false, 9},
    };
    // Four of the eight texts are refused, each with one message, which gives the 4 counted below.
    // 1e999 is too large for a double and is refused as inf is.
    for (const Case& c : cases) {
        Exchange e;
        e.value = 9;
        EXPECT_EQ(e.Read(c.text), c.ok) << c.text;
        EXPECT_EQ(e.value, c.value) << c.text;
    }
    Exchange german;
    ASSERT_TRUE(german.Read("3.75 m"));
    EXPECT_EQ(german.value, 3.75);
    EXPECT_EQ(registry.Messages().size(), 4u);
}

TEST(DataExchange, ReadsTheSameUnderAGermanLocale)
{
    // Copied into a string because a later setlocale call may overwrite the buffer returned here.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale";
    Exchange e;
    const bool ok = e.Read("3.75 m");
    // Replaces the 3.75 just read. Plain printf would write 1,500 under this locale; the field
    // must still get a point.
    e.value = 1.5;
    KaDataExchange out(false);
    DDX_Text(out, &e.edit, e.value, L"%.3f m", false);
    // The locale holds for the whole process, so it must be put back before the test ends, or
    // later tests would run under it.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(ok);
    EXPECT_EQ(e.edit.text(), "1.500 m");
}

// A field is a number only when its whole text is one, blanks and the field's unit aside. The decimal mark and
// the digit groups are the user's locale's; a single point or comma between digits is a decimal mark under
// either, so that "1.5" (the way the program shows numbers) reads back as 1.5 everywhere.
TEST(DataExchange, ReadsTheWholeTextAsTheUsersLocaleWritesNumbers)
{
    struct Case {
        const char* text;
        std::optional<double> german;
        std::optional<double> c;
    };
    const std::nullopt_t refused = std::nullopt;
    // A single mark means decimals under both locales: 1.234 stays 1.234 even for the German user,
    // whose groups are split by points. Two points can only be groups, so 5.432.100 is 5432100
    // there and refused under C. Groups after the first need three digits, hence 1.234.5 and 1.2,3
    // fail. The unit must match whole: in 1.5 mm one m is left over.
    const Case cases[] = {
        {"1,5", 1.5, 1.5},
        {"1.5", 1.5, 1.5},
        {"12", 12, 12},
        {"0,25", 0.25, 0.25},
        {"1.234,5", 1234.5, refused},
        {"5.432.100,25", 5432100.25, refused},
        {"5.432.100", 5432100, refused},
        {"1,234.5", refused, 1234.5},
        {"5,432,100.25", refused, 5432100.25},
        {"1.234", 1.234, 1.234},
        {"1,234", 1.234, 1.234},
        {"1.234,5 m", 1234.5, refused},
        {"  -0,5m ", -0.5, -0.5},
        {"+2 m", 2, 2},
        {",5", 0.5, 0.5},
        {"1e3", 1000, 1000},
        {"12.34.5", refused, refused},
        {"1.234.5", refused, refused},
        {"1.2,3", refused, refused},
        {"1,5abc", refused, refused},
        {"5.432.100,25 x", refused, refused},
        {"1.5 m 2", refused, refused},
        {"1.5 mm", refused, refused},
        {"m", refused, refused},
        {",", refused, refused},
        {"-", refused, refused},
        {"1 234", refused, refused},
        {"abc", refused, refused},
    };
    const std::string message = "Geben Sie eine Zahl ein.";
    for (const bool german : {true, false}) {
        const kasotest::ScopedUserLocale user(german ? kasotest::GermanUser() : kasotest::CUser());
        for (const Case& c : cases) {
            const std::optional<double> expected = german ? c.german : c.c;
            const std::string name = std::string(german ? "de_DE " : "C ") + c.text;
            kasotest::TempRegistry registry; // records the message boxes
            Exchange e;
            e.value = 9;
            EXPECT_EQ(e.Read(c.text), expected.has_value()) << name;
            EXPECT_EQ(e.value, expected.value_or(9)) << name << ": a refused text keeps the old value";
            EXPECT_EQ(registry.Messages(), expected ? std::vector<std::string>{} : std::vector<std::string>{message})
                << name;
        }
    }
}

// An integer field takes whole numbers only, written as the user's locale writes them.
TEST(DataExchange, ReadsWholeNumbersAsTheUsersLocaleWritesThem)
{
    struct Case {
        const char* text;
        std::optional<int> german;
        std::optional<int> c;
    };
    const std::nullopt_t refused = std::nullopt;
    // The refusals have different grounds: 1,5 is no whole number, 99999999999 is beyond a 32-bit
    // int, and the m of 12 m is not the unit min that the format names.
    const Case cases[] = {
        {"12", 12, 12},
        {"12 min", 12, 12},
        {"1.234.567", 1234567, refused},
        {"1,234,567", refused, 1234567},
        {"1,5", refused, refused},
        {"99999999999", refused, refused},
        {"12 m", refused, refused},
    };
    for (const bool german : {true, false}) {
        const kasotest::ScopedUserLocale user(german ? kasotest::GermanUser() : kasotest::CUser());
        for (const Case& c : cases) {
            const std::optional<int> expected = german ? c.german : c.c;
            const std::string name = std::string(german ? "de_DE " : "C ") + c.text;
            kasotest::TempRegistry registry;
            QLineEdit edit(QString::fromUtf8(c.text));
            int value = 9;
            KaDataExchange dx(true);
            DDX_Text(dx, &edit, value, L"%d min", false);
            EXPECT_EQ(dx.Failed(), !expected) << name;
            EXPECT_EQ(value, expected.value_or(9)) << name;
            EXPECT_EQ(registry.Messages(),
                      expected ? std::vector<std::string>{} : std::vector<std::string>{"Geben Sie eine ganze Zahl ein."})
                << name;
        }
    }
}

TEST(DataExchange, WriteBackShowsTheValueReadInTheFormat)
{
    // The sign depends on the rounded value: -0,0004 becomes zero at three decimals and loses its
    // minus, while -0,0005 becomes -0.001 and keeps it.
    const std::pair<const char*, const char*> cases[] = {
        {"2,5", "2.500 m"}, {"-0,0", "0.000 m"}, {"-0,0004", "0.000 m"}, {"-0,0005", "-0.001 m"}};
    for (const auto& [typed, shown] : cases) {
        Exchange e;
        ASSERT_TRUE(e.Read(typed, L"%.3f m", true)) << typed;
        EXPECT_EQ(e.edit.text(), shown) << typed;
    }
}

// Two number fields in a window the user types into.
class TypedFields : public testing::Test {
protected:
    TypedFields()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&typed);
        layout->addWidget(&other);
        window.show();
        window.activateWindow();
        // Focus checks need an active window. A constructor cannot use gtest's ASSERT macros, so
        // the outcome is stored and each test asserts it first.
        focused = QTest::qWaitForWindowActive(&window, testsupport::kPatienceMs);
        KaDataExchange dx(false);
        DDX_Text(dx, &typed, value, L"%.3f m", true);
        DDX_Text(dx, &other, otherValue, L"%.3f m", true);
    }
    // Types text key by key into the field, which has the focus.
    void Type(const char* text)
    {
        // The old text is cleared so that the keys do not add to it. Key events edit the field as
        // a user does, unlike setText.
        typed.setFocus();
        typed.clear();
        QTest::keyClicks(&typed, QString::fromUtf8(text));
    }

    kasotest::TempRegistry registry;
    const kasotest::ScopedUserLocale user{kasotest::GermanUser()};
    // Declared before the fields, so that they are destroyed first. The layout makes them children
    // of the window, and a parent that went first would call delete on these members.
    QWidget window;
    QLineEdit typed;
    QLineEdit other;
    double value = 7;
    double otherValue = 2;
    bool focused = false;
};

// Read while typing: no text is rewritten, no message comes, a text that is no number (yet) keeps the value.
TEST_F(TypedFields, ReadWhileTypingWritesNothingBackAndSaysNothing)
{
    ASSERT_TRUE(focused);
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"1", 1}, {"1,", 1}, {"1,5", 1.5}, {"-", 7}, {"-0,25", -0.25}, {"abc", 7}};
    for (const Case& c : cases) {
        value = 7;
        Type(c.text);
        // This text is no number and is exchanged first, so the run has failed before the typed
        // field's turn. That is why Failed() is true in each case, even for 1,5.
        other.setText("x");
        KaDataExchange dx(KaDataExchange::Way::WhileTyping);
        DDX_Text(dx, &other, otherValue, L"%.3f m", true);
        DDX_Text(dx, &typed, value, L"%.3f m", true);
        // Each expected value, the kept 7 included, lies within -10 to 10, so this check adds no
        // failure of its own.
        DDV_MinMaxDouble(dx, value, -10, 10);
        EXPECT_EQ(typed.text(), QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(value, c.value) << c.text << ": a field after one that cannot be read is read all the same";
        EXPECT_TRUE(dx.Failed()) << c.text;
        EXPECT_TRUE(typed.hasFocus()) << c.text;
    }
    EXPECT_TRUE(registry.Messages().empty());
}

// Taking the values writes the formatted value back into the fields, but not into the one being typed: that
// one gets it when the typing is done (focus to another field, or Return).
TEST_F(TypedFields, TheFormattedValueComesWhenTheTypingIsDone)
{
    ASSERT_TRUE(focused);
    Type("1,5");
    other.setText("0,25");
    KaDataExchange take(true);
    DDX_Text(take, &typed, value, L"%.3f m", true);
    DDX_Text(take, &other, otherValue, L"%.3f m", true);
    ASSERT_FALSE(take.Failed());
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(typed.text(), "1,5") << "not under the cursor";
    EXPECT_EQ(other.text(), "0.250 m");
    KaDataExchange show(false);
    // The text is replaced only when it does not already say the value: 1,5 reads as 1.5 and
    // stays. With 2 it no longer matches and is rewritten, though the field still has the focus.
    DDX_Text(show, &typed, value, L"%.3f m", true);
    EXPECT_EQ(typed.text(), "1,5") << "the text says the value already";
    value = 2;
    KaDataExchange changed(false);
    DDX_Text(changed, &typed, value, L"%.3f m", true);
    EXPECT_EQ(typed.text(), "2.000 m") << "a new value is shown";

    // No exchange object takes part from here on: losing the focus or pressing Return is enough to
    // reformat the text. The German group point is read but not written again, so 1.234,5 becomes
    // 1234.500 m.
    Type("1.234,5");
    other.setFocus();
    EXPECT_EQ(typed.text(), "1234.500 m") << "focus gone";
    Type("0,25");
    QTest::keyClick(&typed, Qt::Key_Return);
    EXPECT_EQ(typed.text(), "0.250 m") << "Return";
    Type("-0,0");
    QTest::keyClick(&typed, Qt::Key_Return);
    EXPECT_EQ(typed.text(), "0.000 m") << "zero without a minus";
    Type("abc");
    other.setFocus();
    EXPECT_EQ(typed.text(), "abc") << "no number: left for the message when the values are taken";
    EXPECT_TRUE(registry.Messages().empty());
}

TEST(DataExchange, ARangeCheckFailsTheRunAndStopsLaterExchanges)
{
    kasotest::TempRegistry registry;
    QLineEdit first;
    QLineEdit second;
    QCheckBox check;
    first.setText("1001");
    second.setText("5");
    check.setChecked(true);
    double limit = 0;
    double other = 0;
    int checked = 0;
    KaDataExchange dx(true);
    DDX_Text(dx, &first, limit, L"%f m", true);
    // The read has stored 1001 before this check runs, so the check fails the run without undoing
    // the value. The two exchanges after it then leave their variables at 0, whereas a WhileTyping
    // run goes on past a failure.
    DDV_MinMaxDouble(dx, limit, 0.0, 1000.0);
    DDX_Text(dx, &second, other, L"%f m", true);
    DDX_Check(dx, &check, checked);
    EXPECT_TRUE(dx.Failed());
    EXPECT_EQ(limit, 1001) << "the value read stays";
    EXPECT_EQ(other, 0) << "exchanges after the failure do nothing";
    EXPECT_EQ(checked, 0);
    ASSERT_EQ(registry.Messages().size(), 1u);
    EXPECT_EQ(registry.Messages()[0], "Geben Sie eine Zahl zwischen 0 und 1000 ein.");
}

} // namespace
