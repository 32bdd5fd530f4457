#include "LinkQuality/HardwareReportSender.h"

#include "Common/KlsSession.h"
#include "Runtime/Mutex.h"

namespace QuorvidPluginManager
{

int pQVMediaClusterCommonInfoFunc(const std::string& report)
{
    const CScopedLock lock(g_mutexKLSSession);
    if (g_vKLSSession.empty())
    {
        LOG_INFO("Failed To KLSClient_SendCustomParameter,no enable session");
        return 0;
    }
    return CKlsSession(g_vKLSSession.front(), {}).SendReport(report) ? 0 : -1;
}

} // namespace QuorvidPluginManager
