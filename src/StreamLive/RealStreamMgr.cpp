#include "StreamLive/RealStreamMgr.h"

#include "Base/MessageLoop.h"
#include "Base/Singleton.h"
#include "Runtime/Mutex.h"
#include "StreamLive/RealStream.h"

#include <algorithm>
#include <iterator>

namespace PreviewLogical
{

CRealStreamMgr& CRealStreamMgr::Instance()
{
    return Base::singleton<CRealStreamMgr>::instance();
}

std::shared_ptr<CRealStream> CRealStreamMgr::CreateRealStream(const RealStreamParam& param)
{
    try
    {
        RealStreamParam stamped = param;
        stamped.iSerial = m_iSerial++;
        return std::make_shared<CRealStream>(std::move(stamped));
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void CRealStreamMgr::Retire(std::shared_ptr<CRealStream> stream)
{
    {
        const CScopedLock lock(m_mtxRetired);
        m_vRetired.push_back(std::move(stream));
    }
    LetGoOfEnded();
}

void CRealStreamMgr::ConnectEnded()
{
    // A stopped loop refuses the task; EndRetired then lets the stream go.
    static_cast<void>(Base::CMessageLoopForCleanup::instance().PostTask([this] { LetGoOfEnded(); }));
}

bool CRealStreamMgr::KeepsAny() const
{
    const CScopedLock lock(m_mtxRetired);
    return !m_vRetired.empty();
}

void CRealStreamMgr::LetGoOfEnded()
{
    std::vector<std::shared_ptr<CRealStream>> ended; // They go without the lock, since each joins its thread.
    const CScopedLock lock(m_mtxRetired);
    const auto [first, last] = std::ranges::partition(
        m_vRetired, [](const auto& retired) { return !retired->WaitForConnect(std::chrono::milliseconds::zero()); });
    std::move(first, last, std::back_inserter(ended));
    m_vRetired.erase(first, last);
}

void CRealStreamMgr::EndRetired()
{
    // An SDK misses an interruption that comes before its play call has begun, so it is told again.
    constexpr std::chrono::milliseconds kInterruptPeriod(50);

    std::vector<std::shared_ptr<CRealStream>> retired;
    {
        const CScopedLock lock(m_mtxRetired);
        retired.swap(m_vRetired);
    }
    for (const std::shared_ptr<CRealStream>& stream : retired)
    {
        while (!stream->WaitForConnect(kInterruptPeriod))
        {
            stream->InterruptConnect();
        }
    }
}

} // namespace PreviewLogical
