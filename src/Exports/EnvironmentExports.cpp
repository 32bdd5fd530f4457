#include "Exports/CallFrame.h"

#include "Base/StringUtil.h"
#include "PlayerCore/Environment.h"
#include "PlayerCore/SdkRegistry.h"

using namespace QuorvidPluginManager;
using Base::TextOrEmpty;

int QV_InitEnv(int iVersion)
{
    LOG_INFO("[iVersion=%d] QV_InitEnv is Called.", iVersion);
    return WithoutThrowing([&] { return CHandleManager::InitEnv(iVersion); });
}

int QV_InitEnv_V20(int iVersion, void*)
{
    LOG_INFO("[iVersion=%d] QV_InitEnv_V20 is Called.", iVersion);
    return WithoutThrowing([&] { return CHandleManager::InitEnv(iVersion); });
}

int QV_UnInitEnv()
{
    LOG_INFO("QV_UnInitEnv Called!");
    return WithoutThrowing(CHandleManager::UnInitEnv);
}

int QV_InitEnv_Kwomo(const char* szAuthAddr, const char* szPlatform, const char* szAppId)
{
    LOG_INFO("[szAuthAddr=%s, szPlatform=%s, szAppId length=%zu] QV_InitEnv_Kwomo Called!", TextOrEmpty(szAuthAddr),
             TextOrEmpty(szPlatform), strlen(TextOrEmpty(szAppId)));
    return WithoutThrowing([&] { return InitEnv_Kwomo(szAuthAddr, szPlatform, szAppId); });
}

int QV_UnInitEnv_Kwomo()
{
    LOG_INFO("QV_UnInitEnv_Kwomo Called!");
    return WithoutThrowing(UnInitEnv_Kwomo);
}

int QV_SetPortRange(int iUdpMinPort, int iUdpMaxPort, int iTcpMinPort, int iTcpMaxPort)
{
    LOG_INFO("[iUdpMinPort=%d, iUdpMaxPort=%d, iTcpMinPort=%d, iTcpMaxPort=%d] QV_SetPortRange Called.", iUdpMinPort,
             iUdpMaxPort, iTcpMinPort, iTcpMaxPort);
    const PortRange udp{iUdpMinPort, iUdpMaxPort};
    const PortRange tcp{iTcpMinPort, iTcpMaxPort};
    if (!udp.IsValid() && !tcp.IsValid())
    {
        return QV_ERR_PARAMS;
    }
    return WithoutThrowing([&] {
        CEnvironment::Instance().SetPortRange({udp, tcp});
        return QV_OK;
    });
}

int QV_CreateInstance(int iPlayType)
{
    LOG_INFO("[iPlayType=%d]QV_CreateInstance Called!", iPlayType);
    int handle = 0;
    if (const int result = WithoutThrowing([&] { return CHandleManager::CreateHandle(handle, iPlayType); }))
    {
        LOG_WARN(result, "QV_CreateInstance failed error code = %d", result);
        return -1;
    }
    LOG_INFO("[iPlayType=%d,iHandle=%d]QV_CreateInstance succ!", iPlayType, handle);
    return handle;
}

int QV_DestroyInstance(int iHandle)
{
    LOG_INFO("[iHandle=%d]QV_DestroyInstance Called!", iHandle);
    const int result = WithoutThrowing([&] { return CHandleManager::DestroyHandle(iHandle); });
    if (result == QV_OK)
    {
        LOG_INFO("[iHandle=%d]QV_DestroyInstance end!", iHandle);
    }
    return result;
}
