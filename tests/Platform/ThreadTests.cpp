#include "Base/MessageLoop.h"
#include "Base/SteppingThread.h"

#include "Support/Wait.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Test
{
namespace
{

class CAppendTask : public Base::CTask
{
public:
    CAppendTask(std::string& text, char letter) : m_strText(text), m_cLetter(letter) {}
    void Run() override { m_strText += m_cLetter; }

private:
    std::string& m_strText;
    char m_cLetter;
};

TEST(MessageLoop, DrainsInOrderBeforeItStopsAndStartsAgain)
{
    Base::CMessageLoopBase loop("test");
    for (int round = 0; round < 2; ++round)
    {
        std::string order;
        EXPECT_FALSE(loop.PostTask(std::make_unique<CAppendTask>(order, 'x')));

        XRT_Event allPosted;
        ASSERT_TRUE(loop.Start());
        EXPECT_TRUE(loop.PostTask([&] { allPosted.Wait(); }));
        EXPECT_TRUE(loop.PostTask(std::make_unique<CAppendTask>(order, 'b')));
        EXPECT_TRUE(loop.PostTask([] { throw std::runtime_error("one task's failure"); }));
        EXPECT_TRUE(loop.PostTask(std::make_unique<CAppendTask>(order, 'c')));
        EXPECT_TRUE(loop.PostPriorityTask(std::make_unique<CAppendTask>(order, 'a')));
        allPosted.Set();
        loop.Stop();
        EXPECT_EQ(order, "abc");
    }
}

TEST(Thread, SurvivesAnExceptionAndAJoinFromItself)
{
    XRT_Thread thread;
    bool knewItself = false;
    ASSERT_TRUE(thread.Start("test", [&] {
        knewItself = thread.IsCurrent();
        thread.Join();
        throw std::runtime_error("the body's failure");
    }));
    thread.Join();
    EXPECT_TRUE(knewItself);
    EXPECT_FALSE(thread.IsJoinable());
}

TEST(SteppingThread, WaitsBetweenStepsAndEndsAtOnce)
{
    struct CCounter : Base::CSingleBaseThreadNoAssert
    {
        CCounter() : CSingleBaseThreadNoAssert("test") {}
        void Step() override { ++steps; }
        std::atomic<int> steps = 0;
    } counter;

    constexpr int kOneHour = 3'600'000;
    ASSERT_TRUE(counter.BeginThread(kOneHour));
    counter.EndThread();
    EXPECT_EQ(counter.steps, 1);

    ASSERT_TRUE(counter.BeginThread(1));
    EXPECT_TRUE(WaitUntil([&] { return counter.steps > 3; }));
    counter.EndThread();
}

} // namespace
} // namespace Test
