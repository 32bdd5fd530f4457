/*
 * Posts one request to the link tool on the local machine, in at most two attempts, the first
 * success ending the task.
 */
#include "LinkQuality/ResigetLqmTask.h"

#include "Base/Log.h"
#include "Base/StringUtil.h"
#include "LinkQuality/LqmProcessMgr.h"
#include "LocalHttp/LocalHttp.h"

namespace LQM_PROCESS
{

CResigetLqmTask::CResigetLqmTask(std::string request, int port, std::shared_ptr<const CLqmProcessMgr> tool)
    : m_strRequest(std::move(request)),
      m_strUrl(Base::Format("http://127.0.0.1:%d/lqm/v1/media_network_status/protocol/tcp_udp", port)),
      m_pTool(std::move(tool))
{}

void CResigetLqmTask::Run()
{
    constexpr int kAttempts = 2;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        if (Exchange())
        {
            LOG_INFO("NET_HTTPCLIENT_ShortLinkExchange succeed.");
            return;
        }
        LOG_INFO("NET_HTTPCLIENT_ShortLinkExchange fail error = %d,url : %s ", NET_UTILS_GetLastError(),
                 m_strUrl.c_str());
    }
}

bool CResigetLqmTask::Exchange() const
{
    // Waiting for a tool that is still starting does not use up an attempt. A failure for another
    // reason, or a wait that reports false, ends this attempt at once.
    while (!NET_HTTPCLIENT_ShortLinkExchange(m_strUrl, m_strRequest))
    {
        if (!NET_UTILS_WasNobodyListening() || !m_pTool->WaitWhileStarting())
        {
            return false;
        }
    }
    return true;
}

} // namespace LQM_PROCESS
