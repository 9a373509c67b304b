#include "core/objects/KaFilter.h"
#include "core/objects/KaFlag.h"
#include "core/objects/KaListnode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> calls;

// Filter that records its tests and its destruction.
class Probe : public KaFilter {
public:
    Probe(std::string name, unsigned int result) : m_name(std::move(name)), m_result(result) {}
    ~Probe() override { calls.push_back("~" + m_name); }
    unsigned int Test(const KaObject*) const override
    {
        calls.push_back(m_name);
        return m_result;
    }

private:
    std::string m_name;
    unsigned int m_result;
};

struct FilterCase {
    const char* name;
    std::function<KaFilter*()> make;
    unsigned int result;
    std::vector<std::string> tested;
};

const FilterCase kCases[] = {
    {"True", [] { return new KaTrueFilter; }, 1, {}},
    {"False", [] { return new KaFalseFilter; }, 0, {}},
    {"NotTrue", [] { return new KaNotFilter(new KaTrueFilter); }, 0, {}},
    {"NotZero", [] { return new KaNotFilter(new Probe("f", 0)); }, 1, {"f"}},
    {"AndStopsAtFailure", [] { return new KaAndFilter(new Probe("f", 0), new Probe("g", 1)); }, 0, {"f"}},
    {"AndBoth", [] { return new KaAndFilter(new Probe("f", 3), new Probe("g", 7)); }, 1, {"f", "g"}},
    {"AndRightFails", [] { return new KaAndFilter(new Probe("f", 1), new Probe("g", 0)); }, 0, {"f", "g"}},
    {"OrStopsAtPass", [] { return new KaOrFilter(new Probe("f", 2), new Probe("g", 0)); }, 1, {"f"}},
    {"OrRight", [] { return new KaOrFilter(new Probe("f", 0), new Probe("g", 9)); }, 1, {"f", "g"}},
    {"OrNeither", [] { return new KaOrFilter(new Probe("f", 0), new Probe("g", 0)); }, 0, {"f", "g"}},
    {"BinaryIsOr", [] { return new KaBinaryFilter(new Probe("f", 5), new Probe("g", 0)); }, 1, {"f"}},
};

void PrintTo(const FilterCase& c, std::ostream* out)
{
    *out << c.name;
}

class Filters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(Filters, Test)
{
    std::unique_ptr<KaFilter> filter(GetParam().make());
    calls.clear();
    const KaObject object(1);
    EXPECT_EQ(filter->Test(&object), GetParam().result);
    EXPECT_EQ(calls, GetParam().tested);
    filter.reset();
    calls.clear();
}

INSTANTIATE_TEST_SUITE_P(Combinations, Filters, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class FlaggedNode : public KaListnode, public KaFlag {};

// Reaches the flag word of the node whose object part it is given.
unsigned int FlagWord(const KaObject* object)
{
    return static_cast<unsigned int>(static_cast<const FlaggedNode*>(object)->GetFlag());
}

TEST(KaTestFilter, PassesTheFunctionResultOnUnchanged)
{
    FlaggedNode node;
    const KaTestFilter filter(FlagWord);
    EXPECT_EQ(filter.Test(&node), 0u);
    node.SetFlag(7);
    EXPECT_EQ(filter.Test(&node), 7u);
}

TEST(KaFilter, CombinatorsDestroyTheirOperands)
{
    calls.clear();
    delete new KaAndFilter(new KaNotFilter(new Probe("a", 1)), new Probe("b", 1));
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"~a", "~b"}));
    calls.clear();
}

} // namespace
