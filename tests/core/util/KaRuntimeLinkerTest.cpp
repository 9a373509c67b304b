#include "core/objects/LinkHdl.h"
#include "core/util/KaRuntimeLinker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Answers with the text its parameter points to, followed by its own tag.
class Responder : public LinkHdl {
public:
    explicit Responder(std::string tag) : m_tag(std::move(tag)) {}

    std::int32_t Answer(void* argument)
    {
        auto* parameter = static_cast<KaRuntimeParameter*>(argument);
        m_answer = *static_cast<const std::string*>(parameter->GetParameter()) + m_tag;
        parameter->SetReturnvalue(&m_answer);
        ++calls;
        return 1;
    }

    std::int32_t RemoveItself(void*)
    {
        ++calls;
        return linker->Remove("self") ? 1 : 0;
    }

    int calls = 0;
    KaRuntimeLinker* linker = nullptr;

private:
    std::string m_tag;
    std::string m_answer;
};

TEST(KaRuntimeLinkerTest, RegisterRemoveAndCallByName)
{
    KaRuntimeLinker linker;
    Responder first("-1"), second("-2");
    const std::string question = "frage";
    KaRuntimeParameter parameter;
    parameter.SetParameter(const_cast<std::string*>(&question));

    EXPECT_TRUE(linker.Register("answer", Link(&first, &Responder::Answer)));
    EXPECT_FALSE(linker.Register("answer", Link(&second, &Responder::Answer))); // the first stays
    EXPECT_TRUE(linker.Register("Answer", Link(&second, &Responder::Answer)));  // names compare exactly
    EXPECT_TRUE(linker.Register("unbound", Link()));

    ASSERT_TRUE(linker.Call("answer", parameter));
    EXPECT_EQ(*static_cast<std::string*>(parameter.GetReturnvalue()), "frage-1");
    ASSERT_TRUE(linker.Call("Answer", parameter));
    EXPECT_EQ(*static_cast<std::string*>(parameter.GetReturnvalue()), "frage-2");

    KaRuntimeParameter untouched;
    EXPECT_TRUE(linker.Call("unbound", untouched));
    EXPECT_EQ(untouched.GetReturnvalue(), nullptr);
    EXPECT_FALSE(linker.Call("missing", untouched));

    // A copy has the same names; removing from it leaves the original.
    KaRuntimeLinker copy(linker);
    EXPECT_TRUE(copy.Remove("answer"));
    EXPECT_FALSE(copy.Remove("answer"));
    EXPECT_FALSE(copy.Call("answer", parameter));
    EXPECT_TRUE(linker.Call("answer", parameter));
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 1);
}

TEST(KaRuntimeLinkerTest, ACallbackMayRemoveItsOwnName)
{
    KaRuntimeLinker linker;
    Responder self("");
    self.linker = &linker;
    ASSERT_TRUE(linker.Register("self", Link(&self, &Responder::RemoveItself)));
    KaRuntimeParameter parameter;
    EXPECT_TRUE(linker.Call("self", parameter));
    EXPECT_EQ(self.calls, 1);
    EXPECT_FALSE(linker.Call("self", parameter));
}

TEST(KaRuntimeLinkerTest, TheProcessHasOneRegistry)
{
    KaRuntimeLinker& instance = KaRuntimeLinker::Instance();
    EXPECT_EQ(&instance, &KaRuntimeLinker::Instance());
    Responder responder("!");
    ASSERT_TRUE(instance.Register("KaRuntimeLinkerTest", Link(&responder, &Responder::Answer)));
    const std::string question = "x";
    KaRuntimeParameter parameter;
    parameter.SetParameter(const_cast<std::string*>(&question));
    EXPECT_TRUE(KaRuntimeLinker::Instance().Call("KaRuntimeLinkerTest", parameter));
    EXPECT_TRUE(instance.Remove("KaRuntimeLinkerTest"));
    EXPECT_EQ(responder.calls, 1);
}

} // namespace
