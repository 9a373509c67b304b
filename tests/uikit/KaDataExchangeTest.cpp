#include "uikit/KaDataExchange.h"

#include "tests/support/TempRegistry.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <clocale>

namespace {

struct Exchange {
    QLineEdit edit;
    double value = 0;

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

TEST(DataExchange, ReadsTheLeadingNumberAndComplainsAboutNone)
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
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale";
    Exchange e;
    const bool ok = e.Read("3.75 m");
    e.value = 1.5;
    KaDataExchange out(false);
    DDX_Text(out, &e.edit, e.value, L"%.3f m", false);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(ok);
    EXPECT_EQ(e.edit.text(), "1.500 m");
}

TEST(DataExchange, WriteBackShowsTheValueReadInTheFormat)
{
    Exchange e;
    ASSERT_TRUE(e.Read("2,5", L"%.3f m", true));
    EXPECT_EQ(e.edit.text(), "2.500 m");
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
