#include "bench/Stages.h"

#include "Base/Singleton.h"
#include "Decoder/Probe.h"
#include "Runtime/Module.h"
#include "Runtime/Mutex.h"
#include "SdkSupport/Sdk.h"
#include "bench/Host.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

/// The call with which the device's SDK is asked for a recording from a time.
constexpr const char* kOpenCall = "LNK_DEV_PlayBackByTime_V50";

/// The stream-data callback's, beside the decoder's moments.
constexpr int kBlockMoment = 0;

struct Instant
{
    int moment = 0;
    int64_t timeMs = 0;
    Clock::time_point at;
};

/// The first of `instants` at or after `after` that `fits`. Throws where there is none.
template <typename Fits>
Clock::time_point FirstAfter(const std::vector<Instant>& instants, Clock::time_point after, Fits fits, const char* what)
{
    const auto found =
        std::ranges::find_if(instants, [&](const Instant& each) { return each.at >= after && fits(each); });
    if (found == instants.end())
    {
        throw std::runtime_error(std::string("A seek's stages lack ") + what);
    }
    return found->at;
}

bool IsMoment(const Instant& instant, int moment)
{
    return instant.moment == moment;
}

} // namespace

/// What the library's threads tell, for one seek at a time. It is never freed, since the decoder's threads may still
/// call in while a player ends.
class CInstants
{
public:
    static CInstants& Get() { return Base::singleton<CInstants>::instance(); }

    static void OnBlock(int /*handle*/, void* /*user*/, int type, unsigned char* /*data*/, unsigned /*size*/)
    {
        if (type == QV_STREAM_DATA)
        {
            Get().Note({.moment = kBlockMoment, .at = Clock::now()});
        }
    }

    /// Only while a seek's stages are taken, so that no other measurement pays for them.
    void Listen(bool listens) { m_bListens = listens; }

    void Note(const Instant& instant)
    {
        if (!m_bListens)
        {
            return;
        }
        const CScopedLock lock(m_mtxInstants);
        m_vInstants.push_back(instant);
    }

    std::vector<Instant> Take()
    {
        const CScopedLock lock(m_mtxInstants);
        return std::exchange(m_vInstants, {});
    }

private:
    std::atomic<bool> m_bListens = false;
    CMutex m_mtxInstants{ELockRank::BenchTimes};
    std::vector<Instant> m_vInstants QV_GUARDED_BY(m_mtxInstants);
};

CSeekStages::CSeekStages(int handle)
    : m_instants(CInstants::Get()),
      m_pSdk(std::make_unique<Test::CSdk>(XRT_GetOwnModuleFolder() + "/" + Test::kVantorSdk))
{
    Check(QV_SetStreamDataCallBack(handle, &CInstants::OnBlock, nullptr), "QV_SetStreamDataCallBack");
    m_instants.Listen(true);
}

CSeekStages::~CSeekStages()
{
    m_instants.Listen(false);
}

void CSeekStages::Begin()
{
    static_cast<void>(m_instants.Take());
    m_begin = Clock::now();
}

void CSeekStages::End(int64_t pictureMs)
{
    const Clock::time_point shown = Clock::now();
    const std::vector<Instant> instants = m_instants.Take();
    const std::vector<Engine::CallRecord> opens = (*m_pSdk)->Calls(kOpenCall);
    const auto open = std::ranges::find_if(opens, [&](const Engine::CallRecord& call) { return call.at >= m_begin; });
    if (open == opens.end())
    {
        throw std::runtime_error("A seek has not opened the source anew.");
    }
    const Clock::time_point asked = open->at;
    const Clock::time_point block = FirstAfter(
        instants, asked, [](const Instant& each) { return IsMoment(each, kBlockMoment); }, "the source's first block");
    const Clock::time_point fed = FirstAfter(
        instants, block, [](const Instant& each) { return IsMoment(each, kQuorvidFrameIn); },
        "a frame fed to the decoder");
    const Clock::time_point decoded = FirstAfter(
        instants, fed,
        [&](const Instant& each) { return IsMoment(each, kQuorvidPictureDecoded) && each.timeMs == pictureMs; },
        "the picture decoded");
    const Clock::time_point seekFrameFed = FirstAfter(
        instants, fed, [&](const Instant& each) { return IsMoment(each, kQuorvidFrameIn) && each.timeMs == pictureMs; },
        "the seek's frame fed to the decoder");
    const std::array<Clock::time_point, kSeekStages + 1> ends{m_begin, asked, block, fed, decoded, shown};
    for (size_t stage = 0; stage < kSeekStages; ++stage)
    {
        m_times.stages[stage].Add(ends[stage + 1] - ends[stage]);
    }
    m_times.seekFrameFed.Add(seekFrameFed - fed);
}

} // namespace Bench

extern "C" void QuorvidDecoderProbe(int moment, int64_t timeMs)
{
    Bench::CInstants::Get().Note({.moment = moment, .timeMs = timeMs, .at = Bench::Clock::now()});
}
