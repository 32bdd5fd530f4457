#include "StreamLive/RealStreamMgr.h"

#include "Base/Singleton.h"
#include "StreamLive/RealStream.h"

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

} // namespace PreviewLogical
