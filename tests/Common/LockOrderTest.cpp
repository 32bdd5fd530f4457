// The order of locks, as the sanitizer builds check it: a lock taken out of order ends the process at once.

#include "Common/CallScope.h"
#include "Common/CallbackLock.h"
#include "Runtime/Mutex.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

constexpr const char* kBroken = "Lock order: .* is held while\nLock order: this thread takes ";

class LocksInOrder : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!LockOrder::kChecked)
        {
            GTEST_SKIP() << "this build does not check the order of locks";
        }
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }

    /// Holds `outer` while it takes `inner`, each through the holder that the code uses for it.
    template <typename Outer, typename Inner>
    static void Nest(Outer& outer, Inner& inner)
    {
        const CScopedLock first(outer);
        const CScopedLock second(inner);
    }

    CMutex m_control{ELockRank::Control};
    CMutex m_data{ELockRank::Data};
    CMutex m_otherData{ELockRank::Data};
    CMutex m_feed{ELockRank::Feed};
};

TEST_F(LocksInOrder, LetsAThreadTakeLocksFurtherDown)
{
    Nest(m_control, m_data);
    Nest(m_data, m_feed);
    {
        const CScopedLock first(m_control);
        const CScopedLock second(m_data);
        const CScopedLock third(m_feed);
    }
    Nest(m_control, m_feed); // What was taken above has all been given back.
}

TEST_F(LocksInOrder, EndsTheProcessAtALockTakenOutOfOrder)
{
    EXPECT_DEATH(Nest(m_feed, m_data), "Lock order: Feed is held while\nLock order: this thread takes Data");
    EXPECT_DEATH(Nest(m_data, m_otherData), "Lock order: Data is held while\nLock order: this thread takes Data")
        << "two locks of one kind, such as two players' data locks, are never held together";

    CFlagLock control(ELockRank::Control);
    CCallbackLock data(ELockRank::Data);
    EXPECT_DEATH(Nest(m_feed, control), std::string(kBroken) + "Control") << "a flag lock has its place too";
    EXPECT_DEATH(Nest(m_feed, data), std::string(kBroken) + "Data") << "a callback on its way up";
    EXPECT_DEATH(
        {
            const CScopedLock feed(m_feed);
            const CCallbackLock::COperation operation(data);
        },
        std::string(kBroken) + "Data")
        << "an operation that waits for the callbacks";
}

// The analysis takes a claim as true, so the claim is checked where the order is.
TEST_F(LocksInOrder, EndsTheProcessWhereAThreadClaimsALockThatItDoesNotHold)
{
    CCallbackLock data(ELockRank::Data);
    {
        const CScopedLock held(m_data);
        m_data.AssertHeld();
    }
    {
        const CScopedLock callback(data);
        data.AssertHeld();
    }
    {
        const CCallbackLock::COperation operation(data);
        data.AssertHeld();
    }

    const CScopedLock other(m_otherData);
    EXPECT_DEATH(m_data.AssertHeld(), "Lock order: this thread does not hold Data") << "another of its kind is held";
    EXPECT_DEATH(data.AssertHeld(), "Lock order: this thread does not hold Data") << "a callback lock";
}

TEST_F(LocksInOrder, LetsAThreadGiveBackALockForAWhileAndTakeItAgain)
{
    CUniqueLock data(m_data);
    data.unlock();
    Nest(m_control, m_feed);
    data.lock();
    {
        const CScopedUnlock forACall(m_data);
        Nest(m_control, m_data);
    }
    EXPECT_DEATH(Nest(m_control, m_feed), std::string(kBroken) + "Control") << "the data lock is held again";
}

TEST_F(LocksInOrder, StartsAnewInACallOfTheHost)
{
    const CScopedLock feed(m_feed);
    {
        const CHostCallScope host;
        Nest(m_control, m_data); // The host may call any export from its callback.
    }
    EXPECT_DEATH(Nest(m_control, m_data), std::string(kBroken) + "Control") << "the host's call has ended";
}

TEST_F(LocksInOrder, ChecksNoTryButCountsWhatItGets)
{
    {
        const CScopedLock feed(m_feed);
        if (!m_data.try_lock()) // A try waits for nothing, so it cannot close a circle.
        {
            FAIL() << "the data lock was not free";
        }
        m_data.unlock();
    }
    if (!m_data.try_lock())
    {
        FAIL() << "the data lock was not free";
    }
    EXPECT_DEATH({ const CScopedLock control(m_control); },
                 "Lock order: Data is held while\nLock order: this thread takes Control");
    m_data.unlock();
}

} // namespace
