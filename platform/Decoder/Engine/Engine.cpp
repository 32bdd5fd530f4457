/*
 * Runs one playback at a time on a screen and replaces it on each start. A stop or a new start
 * detaches the current run under the engine's lock and parks it in a list of halted runs, whose
 * threads are joined later with neither lock held. Settings and the group clock live here, so that
 * a change reaches both the current run and the next.
 */
#include "Decoder/Engine/Engine.h"

#include "Decoder/Codes.h"
#include "Decoder/Render/Screen.h"
#include "Runtime/Mutex.h"

#include <utility>

namespace FRAMIX
{

int CEngine::Start(PlaySetup setup, WindowId window, const std::string& fontPath, std::shared_ptr<CPlayback>& playback)
{
    Stop();

    const CScopedLock lifecycle(m_mtxLifecycle);
    Halt(); // What another thread has started meanwhile.
    const auto started = std::make_shared<CPlayback>(std::move(setup), m_screen, m_audience);
    if (const int code = m_screen.Open(window, fontPath, [&run = *started] { run.Wake(); }); code != 0)
    {
        return code;
    }
    {
        const CScopedLock lock(m_mtxEngine);
        // Done under the lock that also publishes the run: a concurrent change is either in these
        // members already or finds the run and reaches it.
        started->Configure(m_settings);
        started->SetClock(m_pGroupClock);
        m_pPlayback = started;
    }
    if (!started->Launch())
    {
        Halt();
        return kErrorResource;
    }
    playback = started;
    return 0;
}

void CEngine::Stop()
{
    CUniqueLock lifecycle(m_mtxLifecycle);
    const bool wasPlaying = Halt();
    // Joining may wait for a picture callback, and that callback may itself start or stop the
    // engine. Holding this lock over the join would deadlock the two.
    lifecycle.unlock();

    JoinHalted();
    if (wasPlaying)
    {
        m_audience.TellStop();
    }
}

bool CEngine::Halt()
{
    CUniqueLock lock(m_mtxEngine);
    // Of several concurrent stops only one gets the run, so its end is told once.
    const std::shared_ptr<CPlayback> playback = std::exchange(m_pPlayback, nullptr);
    if (!playback)
    {
        return false;
    }
    m_vHalted.push_back(playback);
    m_settings.keyFramesOnly = false;
    lock.unlock();

    playback->Halt();
    m_screen.Close();
    return true;
}

void CEngine::JoinHalted()
{
    CUniqueLock lock(m_mtxEngine);
    const std::vector<std::shared_ptr<CPlayback>> halted = m_vHalted;
    lock.unlock();

    // A picture callback cannot wait for itself, and two must not wait for each other. A later stop joins them.
    if (std::ranges::any_of(halted, &CPlayback::IsPresenting))
    {
        return;
    }
    for (const std::shared_ptr<CPlayback>& playback : halted)
    {
        playback->Join();
        lock.lock();
        // Erased by value, since the list may have changed while the lock was free.
        std::erase(m_vHalted, playback);
        lock.unlock();
    }
}

std::shared_ptr<CPlayback> CEngine::Playback() const
{
    const CScopedLock lock(m_mtxEngine);
    return m_pPlayback;
}

void CEngine::Configure(const std::function<void(PlaySettings&)>& change)
{
    const CScopedLock lock(m_mtxEngine);
    change(m_settings);
    if (m_pPlayback)
    {
        m_pPlayback->Configure(m_settings);
    }
}

void CEngine::SetClock(std::shared_ptr<CPlayClock> clock)
{
    const CScopedLock lock(m_mtxEngine);
    m_pGroupClock = std::move(clock);
    if (m_pPlayback)
    {
        m_pPlayback->SetClock(m_pGroupClock);
    }
}

} // namespace FRAMIX
