#include "StreamPath/CloudLogin.h"

#include "Base/Log.h"
#include "Base/StringUtil.h"
#include "Common/ErrorCodes.h"
#include "Common/SdkEntryPoints.h"
#include "PlayerCore/SdkRegistry.h"

#include <cinttypes>

namespace QuorvidPluginManager
{

using Base::BoundedText;
using SdkEntryPoints::Kcv;

int LoginDevice(const QVLoginParam& request, int64_t* loginId)
{
    if (loginId == nullptr)
    {
        LOG_WARN(QV_ERR_PARAMS, "LoginDevice falied. ploginID is NULL.eStreamMode:%d", QV_MODE_CLOUD);
        return QV_ERR_PARAMS;
    }
    if (const int result = InitEnvDLL(QV_MODE_CLOUD); result != QV_OK)
    {
        LOG_WARN(result, "InitEnvDLL falied stuQVRealStreamParam.eStreamMode:%d", QV_MODE_CLOUD);
        return result;
    }
    const auto logIn = Kcv.KCV_SDK_Login.Get();
    if (!logIn)
    {
        LOG_WARN(QV_ERR_CLOUD_NO_LOGIN_ENTRY, "LoginDevice failed, CloudKCV_SDK_Login is NULL");
        return QV_ERR_CLOUD_NO_LOGIN_ENTRY;
    }

    const std::string address = BoundedText(request.szDeviceIP);
    uint64_t login = 0;
    const int error = logIn(address.c_str(), request.iPort, BoundedText(request.szDeviceUserName).c_str(),
                            BoundedText(request.szPassword).c_str(), &login);
    if (error != KCV_OK)
    {
        const int result = ConvertKCVError(error);
        LOG_WARN(result, "[iRealError=%d, szDeviceIP=%s, iPort=%d] KCV_SDK_Login is failed.", error, address.c_str(),
                 request.iPort);
        return result;
    }
    *loginId = static_cast<int64_t>(login);
    LOG_INFO("[ploginID=%" PRId64 "] KCV_SDK_Login is succeed.", *loginId);
    return QV_OK;
}

int LogOutDevice(int64_t loginId)
{
    LOG_DEBUG("[iLoginID=%" PRId64 "] LogOutDevice is called!", loginId);
    const auto logOut = Kcv.KCV_SDK_Logout.Get();
    if (!logOut)
    {
        return QV_ERR_CLOUD_NO_LOGIN_ENTRY;
    }
    const int error = logOut(loginId);
    if (error != KCV_OK)
    {
        const int result = ConvertKCVError(error);
        LOG_WARN(result, "[iRealError=%d, iLoginID=%" PRId64 "] KCV_SDK_Logout is failed.", error, loginId);
        return result;
    }
    return QV_OK;
}

} // namespace QuorvidPluginManager
