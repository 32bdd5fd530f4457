// The lock kinds of our own: what each excludes, and which waits between players and callbacks CWaitPermit refuses. The
// threads under test take and give back the locks in calls of their own, which the analysis is not asked to follow.

#include "Common/CallbackLock.h"
#include "PlayerCore/ControlLock.h"
#include "PlayerCore/State/HostCallbacks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace QuorvidPluginManager
{
namespace
{

constexpr int kThreads = 4;
constexpr int kRoundsEach = 2000;
constexpr int kDestructions = 200; ///< Each takes a thread.

/// Runs `enter` and `leave` around a critical section on several threads at once, and counts the times that two
/// threads were inside together.
int OverlapsBetween(const std::function<void(int thread)>& enter, const std::function<void(int thread)>& leave)
{
    std::atomic<int> inside = 0;
    std::atomic<int> overlaps = 0;
    std::latch start(kThreads);
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back([&, thread] {
            start.arrive_and_wait();
            for (int round = 0; round < kRoundsEach; ++round)
            {
                enter(thread);
                overlaps += inside.fetch_add(1) != 0 ? 1 : 0;
                std::this_thread::yield();
                inside.fetch_sub(1);
                leave(thread);
            }
        });
    }
    threads.clear();
    return overlaps;
}

TEST(FlagLock, LetsOneHolderInAtATime)
{
    CFlagLock lock{ELockRank::Control};
    const auto enter = [&](int) QV_NO_THREAD_SAFETY_ANALYSIS { lock.lock(); };
    const auto leave = [&](int) QV_NO_THREAD_SAFETY_ANALYSIS { lock.unlock(); };
    EXPECT_EQ(OverlapsBetween(enter, leave), 0);
}

TEST(FlagLock, MayBeDestroyedByItsNextHolderAtOnce)
{
    for (int round = 0; round < kDestructions; ++round)
    {
        auto lock = std::make_unique<CFlagLock>(ELockRank::Control);
        lock->lock();
        std::jthread next([&] {
            lock->lock();
            lock->unlock();
            lock.reset();
        });
        lock->unlock();
    }
}

TEST(CallbackLock, KeepsCallbacksAndOperationsApart)
{
    CCallbackLock lock{ELockRank::Data};
    std::vector<std::unique_ptr<CCallbackLock::COperation>> operations(kThreads);
    const auto enter = [&](int thread) QV_NO_THREAD_SAFETY_ANALYSIS {
        if (thread % 2 == 0)
        {
            lock.lock();
        }
        else
        {
            operations[thread] = std::make_unique<CCallbackLock::COperation>(lock);
        }
    };
    const auto leave = [&](int thread) QV_NO_THREAD_SAFETY_ANALYSIS {
        if (thread % 2 == 0)
        {
            lock.unlock();
        }
        else
        {
            operations[thread].reset();
        }
    };
    EXPECT_EQ(OverlapsBetween(enter, leave), 0);
}

TEST(ControlScope, HoldsTheLockOnceForNestedOperations)
{
    CControlLock lock;
    {
        const CControlScope outer(lock);
        ASSERT_TRUE(outer);
        // One operation calls another: the analysis sees the same lock taken twice, so the inner one takes it
        // through a function of its own, as the player's operations do.
        [&]() QV_NO_THREAD_SAFETY_ANALYSIS {
            const CControlScope inner(lock);
            EXPECT_TRUE(inner);
        }();
        EXPECT_TRUE(lock.IsHeldByThisThread()) << "the inner scope let go of the outer one's lock";
        std::jthread([&] { EXPECT_FALSE(lock.IsHeldByThisThread()); }).join();
    }
    EXPECT_FALSE(lock.IsHeldByThisThread());
}

TEST(ControlScope, LetsOneOperationInAtATime)
{
    CControlLock lock;
    std::vector<std::unique_ptr<CControlScope>> scopes(kThreads);
    const auto enter = [&](int thread) { scopes[thread] = std::make_unique<CControlScope>(lock); };
    EXPECT_EQ(OverlapsBetween(enter, [&](int thread) { scopes[thread].reset(); }), 0);
}

TEST(ControlScope, IsRefusedInsideItsOwnPlayersCallbackAndTakesNothing)
{
    CControlLock lock;
    const CCallbackScope callback(lock);
    const CControlScope scope(lock);
    EXPECT_FALSE(scope);
    ASSERT_FALSE(lock.IsHeldByThisThread());
    std::jthread([&] { EXPECT_TRUE(CControlScope(lock)); }).join();
}

/// Players whose callbacks run on threads of their own, each of which may wait for another player.
class WaitPermit : public testing::Test
{
protected:
    /// While `waiting` lives, a callback of `inside` waits for `waitsFor` on a thread of its own.
    class CWaitingCallback
    {
    public:
        CWaitingCallback(const CControlLock& inside, const CControlLock& waitsFor)
            : m_thread([this, callbackOf = &inside, waitsForPlayer = &waitsFor] {
                  const CCallbackScope callback(*callbackOf);
                  const CWaitPermit permit(*waitsForPlayer);
                  m_bGranted = static_cast<bool>(permit);
                  m_waiting.count_down();
                  m_release.wait();
              })
        {
            m_waiting.wait();
        }
        ~CWaitingCallback() { m_release.count_down(); }
        CWaitingCallback(const CWaitingCallback&) = delete;
        CWaitingCallback& operator=(const CWaitingCallback&) = delete;

        bool Granted() const { return m_bGranted; }

    private:
        std::latch m_waiting{1};
        std::latch m_release{1};
        bool m_bGranted = false;
        std::jthread m_thread;
    };

    /// Whether a callback of `inside`, on a thread of its own, may wait for `waitsFor`.
    static bool MayWait(const CControlLock& inside, const CControlLock& waitsFor)
    {
        return CWaitingCallback(inside, waitsFor).Granted();
    }

    CControlLock a, b, c, d;
};

TEST_F(WaitPermit, IsGrantedOutsideCallbacksAndRefusedForTheCallbacksOwnPlayer)
{
    EXPECT_TRUE(CWaitPermit(a));
    EXPECT_TRUE(MayWait(a, b));
    EXPECT_FALSE(MayWait(a, a));
}

TEST_F(WaitPermit, RefusesTheWaitThatWouldCloseACircle)
{
    struct Case
    {
        const char* circle;
        std::vector<std::pair<const CControlLock*, const CControlLock*>> waiting;
        const CControlLock* inside;
        const CControlLock* waitsFor;
        bool granted;
    };
    const Case cases[] = {
        {"two players", {{&a, &b}}, &b, &a, false},
        {"three players", {{&a, &b}, {&b, &c}}, &c, &a, false},
        {"a chain that ends elsewhere", {{&a, &b}, {&b, &c}}, &c, &d, true},
        {"the same way round", {{&a, &b}}, &a, &b, true},
        {"a player outside the chain", {{&a, &b}, {&b, &c}}, &d, &a, true},
        {"two waits for one player", {{&a, &c}, {&b, &c}}, &c, &b, false},
    };
    for (const Case& test : cases)
    {
        std::vector<std::unique_ptr<CWaitingCallback>> waiting;
        for (const auto& [inside, waitsFor] : test.waiting)
        {
            waiting.push_back(std::make_unique<CWaitingCallback>(*inside, *waitsFor));
            ASSERT_TRUE(waiting.back()->Granted()) << test.circle;
        }
        EXPECT_EQ(MayWait(*test.inside, *test.waitsFor), test.granted) << test.circle;
    }
}

TEST_F(WaitPermit, ForgetsAWaitOnceItHasEnded)
{
    {
        const CWaitingCallback waiting(a, b);
        EXPECT_FALSE(MayWait(b, a));
    }
    EXPECT_TRUE(MayWait(b, a));
}

TEST_F(WaitPermit, CountsEveryCallbackThatAThreadIsInside)
{
    std::jthread([&] {
        const CCallbackScope outer(a);
        const CCallbackScope inner(b);
        EXPECT_FALSE(CWaitPermit(a)) << "the outer callback is waited for";
        const CWaitPermit permit(c);
        ASSERT_TRUE(permit);
        // Both callbacks now wait for c, so neither may be waited for from c.
        for (const CControlLock* player : {&a, &b})
        {
            EXPECT_FALSE(MayWait(c, *player));
        }
    }).join();
}

/// A callback of the host that runs what its user pointer points to.
using Hook = void (*)(void* user);

void RunHook(void* user)
{
    (*static_cast<std::function<void()>*>(user))();
}

/// Makes a call of the slot's callback on a thread of its own.
std::jthread CallElsewhere(const CHostCallbackSlot<Hook>& slot)
{
    return std::jthread([&slot] {
        if (const auto call = slot.Enter())
        {
            call(call->user);
        }
    });
}

TEST(HostCallbackSlot, OfTwoCallsThatChangeTheirOwnCallbackAtOnceOneIsRefused)
{
    CHostCallbackSlot<Hook> slot;
    std::latch bothInside(2);
    std::atomic<int> refused = 0;
    std::function<void()> change = [&] {
        bothInside.arrive_and_wait();
        refused += slot.Replace({RunHook, &change}) ? 0 : 1;
    };
    ASSERT_TRUE(slot.Replace({RunHook, &change}));
    {
        const std::jthread first = CallElsewhere(slot);
        const std::jthread second = CallElsewhere(slot);
    }
    EXPECT_EQ(refused, 1) << "each waits for the other";
}

TEST(HostCallbackSlot, RefusesAChangeInAPlayersCallbackWhileTheCallWaitsForThatPlayer)
{
    CHostCallbackSlot<Hook> slot;
    const CControlLock player;
    std::latch waiting(1);
    std::latch release(1);
    std::function<void()> waitForThePlayer = [&] {
        const CWaitPermit permit(player);
        EXPECT_TRUE(permit);
        waiting.count_down();
        release.wait();
    };
    ASSERT_TRUE(slot.Replace({RunHook, &waitForThePlayer}));
    std::jthread call = CallElsewhere(slot);
    waiting.wait();
    {
        const CCallbackScope callback(player);
        EXPECT_FALSE(slot.Replace({}));
    }
    EXPECT_EQ(slot.Load().function, RunHook) << "a refused change changes nothing";
    release.count_down();
    call.join();
    EXPECT_TRUE(slot.Replace({}));
}

} // namespace
} // namespace QuorvidPluginManager
