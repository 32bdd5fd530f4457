#include "Base/SteppingThread.h"

namespace Base
{

bool CSingleBaseThreadNoAssert::BeginThread(int intervalMs)
{
    if (m_thread.IsJoinable() && !m_hEndEvent.IsSet())
    {
        return true;
    }
    m_thread.Join();
    m_hEndEvent.Reset();
    return m_thread.Start(m_pThreadName, [this, interval = std::chrono::milliseconds(intervalMs)] {
        do
        {
            Step();
        } while (!m_hEndEvent.Wait(interval));
    });
}

void CSingleBaseThreadNoAssert::EndThread()
{
    m_hEndEvent.Set();
    m_thread.Join();
}

} // namespace Base
