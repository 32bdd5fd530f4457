// Several threads call random exports on shared handles, as do the handles' own callbacks, while sources fail and
// windows vanish. $QV_STRESS_SECONDS says for how long. $QV_STRESS_SEED repeats each thread's choices, though not how
// the threads interleave.

#include "HostSupport/Seed.h"
#include "HostSupport/Watchdog.h"
#include "Robustness/RandomCalls.h"

#include <filesystem>
#include <iostream>

namespace Test
{
namespace
{

using namespace std::chrono_literals;

constexpr uint32_t kDefaultSeconds = 15;
constexpr int kCallers = 6;
constexpr QVPlayType kSeatTypes[] = {QV_PLAY_LIVE, QV_PLAY_LIVE, QV_PLAY_BACK, QV_PLAY_BACK, QV_PLAY_BACK};
constexpr auto kMishapPeriod = 150ms;

/// Frames large enough to fill the decoder's smallest buffer, and a sound.
const ClipRecipe kStressCamera{
    .bFrames = 2, .gop = 10, .frames = kSeconds * kRate, .sound = Sound::ALaw, .paddedFrameSize = 2000};

size_t AnySeat(CDice& dice)
{
    return static_cast<size_t>(dice.Between(0, std::size(kSeatTypes) - 1));
}

/// A place on the wall, whose player any thread may use or replace.
class CSeat
{
public:
    std::shared_ptr<CPlayer> Player()
    {
        const std::scoped_lock lock(m_mtxPlayer);
        return m_pPlayer;
    }

    std::shared_ptr<CPlayer> Exchange(std::shared_ptr<CPlayer> player)
    {
        const std::scoped_lock lock(m_mtxPlayer);
        return std::exchange(m_pPlayer, std::move(player));
    }

private:
    std::mutex m_mtxPlayer;
    std::shared_ptr<CPlayer> m_pPlayer;
};

class Stress : public testing::Test
{
protected:
    Stress()
    {
        // What a site does at the first use is not for several threads.
        std::ranges::for_each(kEverySdk, [this](const char* sdk) { m_site.Sdk(sdk); });
        m_site.CloudLogin();
        m_site.DahuaLogin();
        m_site.DownloadUrl();
        m_vFilesAtFirst = FilesIn(TempFolder());
    }

    void Storm(std::chrono::seconds duration)
    {
        CDice dice(m_uSeed);
        for (size_t seat = 0; seat < std::size(m_seats); ++seat)
        {
            Replace(seat, dice);
        }
        std::vector<std::jthread> callers;
        for (int caller = 0; caller < kCallers; ++caller)
        {
            callers.emplace_back(
                [this, seed = dice.Seed()](const std::stop_token& end) { KeepCalling(CDice(seed), end); });
        }
        for (const auto end = std::chrono::steady_clock::now() + duration; std::chrono::steady_clock::now() < end;)
        {
            CauseMishap(dice);
            std::this_thread::sleep_for(kMishapPeriod);
        }
        callers.clear();
        m_bCallbacksCall = false;
        std::ranges::for_each(kEverySdk, [this](const char* sdk) { m_site.Sdk(sdk)->Reset(); });
        std::cout << m_uCalls << " calls, " << m_uCallsFromCallbacks << " of them from callbacks; " << m_uPlayers
                  << " players; " << m_uPictures << " pictures played" << std::endl;
    }

    /// Whatever state the storm has left a player in, the host's ordinary calls make it play again.
    void ExpectPlaysAgain(size_t seat)
    {
        const std::shared_ptr<CPlayer> player = m_seats[seat].Player();
        const int handle = player->Handle();
        const CWatchdog::CWatch watch(m_watchdog, "the calls after the storm", handle);
        const QVPlayType playType = kSeatTypes[seat];
        QV_StopPlayFile(handle);
        QV_StopInstant(handle);
        Stop(*player, playType);

        CWindow window;
        QVRealStreamParam live = m_site.LiveRequest(kCamera);
        QVBackStreamParam recorded = RecordingRequest(m_site, kCamera, 0, kSeconds, kSiteTime);
        live.hHandle = recorded.hHandle = window.Id();
        player->Forget();
        ASSERT_EQ(playType == QV_PLAY_LIVE ? QV_StartRealPlay(handle, &live) : QV_StartPlayBackEx(handle, &recorded),
                  QV_OK);
        const auto plays = [&] {
            player->WatchPictures();
            QV_Normal(handle);
            return player->Decoded().size() >= 3;
        };
        EXPECT_TRUE(WaitUntil(plays, kDeadline / 2))
            << "handle " << handle << ": " << testing::PrintToString(player->Statuses());
    }

    void ExpectCleanRelease()
    {
        const CWatchdog::CWatch watch(m_watchdog, "QV_UnInitEnv");
        EXPECT_EQ(QV_UnInitEnv(), QV_OK);
        for (const char* sdk : kEverySdk)
        {
            EXPECT_EQ(m_site.Sdk(sdk)->OpenSessions(), 0U) << sdk;
        }
        EXPECT_EQ(FilesIn(TempFolder()), m_vFilesAtFirst);
    }

private:
    void Call(CPlayer& player, QVPlayType playType, CDice& dice)
    {
        const RandomCall& call = PickCall(dice);
        const CWatchdog::CWatch watch(m_watchdog, call.name, player.Handle());
        call.make({m_site, player, playType, dice.From(m_windows), m_strFolder, dice});
        ++m_uCalls;
    }

    void KeepCalling(CDice dice, const std::stop_token& end)
    {
        while (!end.stop_requested())
        {
            // A burst on one handle makes states that single calls seldom reach.
            const size_t seat = AnySeat(dice);
            const std::shared_ptr<CPlayer> player = m_seats[seat].Player();
            for (int calls = dice.Between(1, 6); calls > 0; --calls)
            {
                Call(*player, kSeatTypes[seat], dice);
                std::this_thread::sleep_for(dice.Between(0, m_iLongestRestMs) * 1ms);
            }
        }
    }

    /// A hook that makes a call once in so many times: on its own handle, or on any seat's.
    auto CallingBack(CPlayer& player, QVPlayType playType, int rarity, uint32_t seed)
    {
        return [=, this, &player, times = std::make_shared<std::atomic<uint32_t>>()](const auto&) {
            // A call may cause the next callback on its own thread.
            thread_local bool isInside = false;
            const uint32_t time = ++*times;
            if (time % rarity == 0 && m_bCallbacksCall && !std::exchange(isInside, true))
            {
                CDice dice(seed + time);
                const size_t seat = AnySeat(dice);
                const std::shared_ptr<CPlayer> other = m_seats[seat].Player();
                other&& dice.Flag() ? Call(*other, kSeatTypes[seat], dice) : Call(player, playType, dice);
                ++m_uCallsFromCallbacks;
                isInside = false;
            }
        };
    }

    /// Destroys the seat's player under those who are using it. They may even reach the next one with its handle.
    void Replace(size_t seat, CDice& dice)
    {
        const QVPlayType playType = kSeatTypes[seat];
        const auto player = std::make_shared<CPlayer>(m_site, playType);
        player->DropBlockBytes();
        player->OnStatus(CallingBack(*player, playType, 5, dice.Seed()));
        player->OnBlock(CallingBack(*player, playType, 200, dice.Seed()));
        player->OnDecoded([this, call = CallingBack(*player, playType, 20, dice.Seed())](const SeenFrame& frame) {
            ++m_uPictures;
            call(frame);
        });
        m_windows[seat] = player->Window().Id();
        ++m_uPlayers;
        dice.From(SourcesOf(playType)).start(m_site, *player, {});
        if (const std::shared_ptr<CPlayer> old = m_seats[seat].Exchange(player))
        {
            const CWatchdog::CWatch watch(m_watchdog, "QV_DestroyInstance", old->Handle());
            old->Destroy();
            old->Forget();
            m_vRetired.push_back(old);
        }
        std::erase_if(m_vRetired, [](const std::shared_ptr<CPlayer>& retired) { return retired.use_count() == 1; });
    }

    void CauseMishap(CDice& dice)
    {
        const size_t seat = AnySeat(dice);
        const CSdk& sdk = m_site.Sdk(dice.From(kEverySdk));
        const std::function<void()> mishaps[] = {
            [&] { Replace(seat, dice); },
            [&] {
                dice.OneIn(3) ? m_seats[seat].Player()->Window().Destroy() : m_seats[seat].Player()->Window().Expose();
            },
            [&] { m_seats[seat].Player()->Window().Resize(dice.Between(1, 300), dice.Between(1, 200)); },
            [&] { sdk->BreakStreams(); },
            [&] { sdk->FallSilent(dice.Between(0, 50)); },
            [&] { sdk->DelayConnects(dice.Between(1, 200) * 1ms); },
            [&] { dice.Flag() ? sdk->LeaveOutHead() : sdk->CutBlocks(dice.Between(300, 3000)); },
            [&] { FailARecentCall(sdk, dice); },
            [&] { RemoveFiles(); },
            [&] {
                m_iLongestRestMs = dice.From({1, 10, 40});
            },
        };
        const CWatchdog::CWatch watch(m_watchdog, "a mishap");
        dice.From(mishaps)();
        m_site.Sdk(dice.From(kEverySdk))->Reset();
    }

    /// A stop that fails would leave its session open through no fault of the library.
    static void FailARecentCall(const CSdk& sdk, CDice& dice)
    {
        std::vector<Engine::CallRecord> calls = sdk->Calls();
        std::erase_if(calls, [](const Engine::CallRecord& call) {
            const auto isNamed = [&](const char* word) { return call.name.find(word) != std::string::npos; };
            return std::ranges::any_of(std::array{"Stop", "Close", "Destroy", "Free", "Release", "Init", "Token"},
                                       isNamed);
        });
        if (!calls.empty())
        {
            sdk->FailCall({.name = dice.From(calls).name, .code = dice.Between(1, 10), .times = dice.Between(1, 3)});
        }
    }

    /// Also those that are being written or played.
    void RemoveFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_strFolder, ignored);
    }

    const uint32_t m_uSeed = StressSeed();
    const std::string m_strFolder = DistPath("saved");
    std::atomic<bool> m_bCallbacksCall = true;
    std::atomic<size_t> m_uCalls = 0;
    std::atomic<size_t> m_uCallsFromCallbacks = 0;
    std::atomic<size_t> m_uPictures = 0;
    std::atomic<int> m_iLongestRestMs =
        10; ///< Between a caller's calls. Short ones make races, long ones let streams play.
    size_t m_uPlayers = 0;
    std::atomic<QVWindow> m_windows[std::size(kSeatTypes)] = {};
    CWatchdog m_watchdog;
    CSite m_site{{}, kStressCamera};
    std::vector<std::string> m_vFilesAtFirst;
    CSeat m_seats[std::size(kSeatTypes)];
    std::vector<std::shared_ptr<CPlayer>>
        m_vRetired; ///< The end of a CPlayer waits for its hooks, so no hook may cause it.
};

TEST_F(Stress, NoCallHangsAndEveryPlayerPlaysAfterwards)
{
    Storm(std::chrono::seconds(FromEnvironment("QV_STRESS_SECONDS", kDefaultSeconds)));
    for (size_t seat = 0; seat < std::size(kSeatTypes); ++seat)
    {
        ExpectPlaysAgain(seat);
    }
    ExpectCleanRelease();
}

} // namespace
} // namespace Test
