// The functions of quorvid/instant_replay.h.

#include "Base/StringUtil.h"
#include "Exports/CallFrame.h"
#include "InstantReplay/Types.h"
#include "Runtime/File.h"

using namespace QuorvidPluginManager;

namespace
{

constexpr int kNoTime = -1;

int DownLoad(CPlayerManager& player, const QVDownLoadFileParam& param, char* buffer, int size)
{
    const InstantReplay::DownLoadFileParam request{.strSystemCfgPath = Base::BoundedText(param.szSystemCfgPath),
                                                   .strAreaName = Base::BoundedText(param.szAreaName),
                                                   .strDownLoadCond = Base::BoundedText(param.downLoadcond),
                                                   .llTagNumber = param.llTagNumber};
    if ((request.strAreaName + request.strDownLoadCond).find_first_of(R"(\/:*?"<>|)") != std::string::npos)
    {
        return QV_ERR_PARAMS;
    }
    std::string path;
    if (const int result = player.DownLoadFile(request, path); result != QV_OK)
    {
        return result;
    }
    const int result = HandBackPath(path, buffer, size);
    if (result != QV_OK)
    {
        // The failure answered is the hand-back's; a file that cannot be removed stays behind.
        static_cast<void>(XRT_DeleteFile(path));
    }
    return result;
}

} // namespace

int QV_StartInstant(int iHandle, int bAgain)
{
    LOG_INFO("[iHandle=%d, bAgain=%d] QV_StartInstant Called.", iHandle, bAgain);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.StartInstant(bAgain != 0); });
}

int QV_StopInstant(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_StopInstant Called.", iHandle);
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.StopInstant(); });
}

int QV_DownLoadFile(int iHandle, const QVDownLoadFileParam* pDownLoadParam, char* sLastPath, int iLen)
{
    if (pDownLoadParam == nullptr)
    {
        return QV_ERR_PARAMS;
    }
    const QVDownLoadFileParam& param = *pDownLoadParam;
    LOG_INFO("[iHandle=%d, sLastPath=%p, iLen=%d, szSystemCfgPath=%.*s, szAreaName=%.*s, downLoadcond=%.*s] "
             "QV_DownLoadFile Called!",
             iHandle, Address(sLastPath), iLen, QV_TEXT_SIZE, param.szSystemCfgPath, QV_TEXT_SIZE, param.szAreaName,
             QV_TEXT_SIZE, param.downLoadcond);
    if (param.szSystemCfgPath[0] == '\0' || sLastPath == nullptr || iLen < 1)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return DownLoad(player, param, sLastPath, iLen); });
}

int QV_StartPlayFile(int iHandle, QVWindow hWnd, const char* pszLastPath, int iLen, const char* pszSecretKey,
                     int bAgain)
{
    LOG_INFO("[iHandle=%d, hWnd=%ld, pszLastPath=%s, iLen=%d, bAgain=%d] QV_StartPlayFile Called.", iHandle,
             static_cast<long>(hWnd), Base::TextOrEmpty(pszLastPath), iLen, bAgain);
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        return pszLastPath == nullptr || iLen < 1
                   ? QV_ERR_PARAMS
                   : player.StartPlayFile(hWnd, pszLastPath, Base::TextOrEmpty(pszSecretKey), bAgain != 0);
    });
}

int QV_StopPlayFile(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_StopPlayFile Called.", iHandle);
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.StopPlayFile(); });
}

int QV_GetInstantBegTime(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_GetInstantBegTime is called!", iHandle);
    return WithPlayerOr(kNoTime, iHandle, [](CPlayerManager& player) { return player.GetBegTime(); });
}

int QV_GetInstantEndTime(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_GetInstantEndTime is called!", iHandle);
    return WithPlayerOr(kNoTime, iHandle, [](CPlayerManager& player) { return player.GetFileTime(); });
}

int QV_GetInstantPlayedTime(int iHandle)
{
    LOG_DEBUG("[iHandle=%d]QV_GetInstantPlayedTime.", iHandle);
    const int time = WithPlayerOr(kNoTime, iHandle, [](CPlayerManager& player) { return player.GetPlayedTime(); });
    LOG_DEBUG("[iHandle=%d, time=%d]QV_GetInstantPlayedTime.", iHandle, time);
    return time;
}

int QV_SetInstantPlayedTime(int iHandle, unsigned int uTime)
{
    LOG_INFO("[iHandle=%d, uTime=%u] QV_SetInstantPlayedTime is called!", iHandle, uTime);
    return WithPlayerOr(0, iHandle, [&](CPlayerManager& player) { return player.SetPlayedTimeEx(uTime); });
}

int QV_SetInstantEnable(int iHandle, int iInstantType, int isEnable)
{
    LOG_INFO("[iHandle=%d, iInstantType=%d, isEnable=%d]QV_SetInstantEnable is called.", iHandle, iInstantType,
             isEnable);
    return WithPlayer(iHandle,
                      [&](CPlayerManager& player) { return player.SetInstantEnable(iInstantType, isEnable == 1); });
}

void QV_SetInstantBufferSize(int iHandle, int iBufferSize)
{
    LOG_INFO("[iHandle=%d, iBufferSize=%d] QV_SetInstantBufferSize is called!", iHandle, iBufferSize);
    // The export answers nothing.
    static_cast<void>(WithPlayer(iHandle, [&](CPlayerManager& player) { player.SetInstantBufferSize(iBufferSize); }));
}

int QV_SetStreamLimitSpeed(int iHandle, int iMode, int iSpeed)
{
    LOG_INFO("[iHandle=%d, iMode=%d, iSpeed=%d]QV_SetStreamLimitSpeed is called.", iHandle, iMode, iSpeed);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetStreamLimitSpeed(iMode); });
}

int QV_SetStreamBufferSize(int iHandle, int iSize)
{
    LOG_INFO("[iHandle=%d, iSize=%d]QV_SetStreamBufferSize is called.", iHandle, iSize);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { player.SetStreamBufferSize(iSize); });
}

int QV_SetStreamBufferPath(int iHandle, const char* pFilePath, int iLen)
{
    LOG_INFO("[iHandle=%d, pFilePath=%.*s]QV_SetStreamBufferPath is called.", iHandle, std::max(iLen, 0),
             Base::TextOrEmpty(pFilePath));
    if (iLen < 0 || (pFilePath == nullptr && iLen > 0))
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle,
                      [&](CPlayerManager& player) { player.SetStreamBufferPath(Base::BoundedText(pFilePath, iLen)); });
}
