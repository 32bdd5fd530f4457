// The functions of quorvid/clips.h.

#include "Base/StringUtil.h"
#include "Exports/CallFrame.h"
#include "InstantReplay/Types.h"

#include <cinttypes>

using namespace QuorvidPluginManager;

namespace
{

using InstantReplay::ClipsParam;
using InstantReplay::SaveMode;

ClipsParam ToRequest(const QVClipsParam& param)
{
    return {.uCamearID = param.uCamearID,
            .strSystemCfgPath = Base::BoundedText(param.szSystemCfgPath),
            .strAreaName = Base::BoundedText(param.szAreaName),
            .strCameraName = Base::BoundedText(param.szCameraName),
            .llTagNumber = param.llTagNumber,
            .iMaxSize = param.iMaxSize,
            .iSaveMode = static_cast<SaveMode>(param.iSaveMode)};
}

bool IsValid(const ClipsParam& request)
{
    const bool staysInFolder = (request.strAreaName + request.strCameraName).find('/') == std::string::npos;
    return request.iMaxSize >= 1 && (request.iSaveMode == SaveMode::RollOver || request.iSaveMode == SaveMode::Stop) &&
           !request.strSystemCfgPath.empty() && staysInFolder;
}

int StartClips(const char* name, int handle, const QVClipsParam* param, bool forceKeyFrame)
{
    if (param == nullptr)
    {
        return QV_ERR_PARAMS;
    }
    return WithoutThrowing([&] {
        const ClipsParam request = ToRequest(*param);
        LOG_INFO("[iHandle=%d, uCamearID=%u, szSystemCfgPath=%s, szAreaName=%s, szCameraName=%s, iMaxSize=%" PRId64
                 ", iSaveMode=%d] %s Called.",
                 handle, request.uCamearID, request.strSystemCfgPath.c_str(), request.strAreaName.c_str(),
                 request.strCameraName.c_str(), request.iMaxSize, param->iSaveMode, name);
        if (!IsValid(request))
        {
            return QV_ERR_PARAMS;
        }
        return WithPlayer(handle, [&](CPlayerManager& player) {
            const int result = player.StartClips(request);
            if (forceKeyFrame)
            {
                // The clip runs either way: the key frame only hastens its first picture.
                static_cast<void>(player.ForceIFrame());
            }
            return result;
        });
    });
}

int IsClips(const char* name, int handle)
{
    LOG_INFO("[iHandle=%d] %s Called.", handle, name);
    return WithPlayerOr(0, handle, [](CPlayerManager& player) { return player.IsClips(); });
}

void StopClips(const char* name, int handle)
{
    LOG_INFO("[iHandle=%d] %s Called.", handle, name);
    // The export answers nothing.
    static_cast<void>(WithPlayer(handle, [](CPlayerManager& player) { player.StopClips(); }));
}

int GetLastPath(const char* name, int handle, char* buffer, int size)
{
    LOG_INFO("[iHandle=%d, cPath=%p, iPathLen=%d] %s Called.", handle, Address(buffer), size, name);
    return WithPlayer(handle, [&](CPlayerManager& player) {
        if (buffer == nullptr || size < 1)
        {
            return QV_ERR_PARAMS;
        }
        const std::string path = player.GetLastClipVideoFilePath();
        return path.empty() ? QV_ERR_NO_FILE_PATH : HandBackPath(path, buffer, size);
    });
}

} // namespace

int QV_StartClips(int iHandle, const QVClipsParam* pClipsParam)
{
    return StartClips(__func__, iHandle, pClipsParam, false);
}

int QV_StartStorage(int iHandle, const QVClipsParam* pClipsParam)
{
    return StartClips(__func__, iHandle, pClipsParam, true);
}

int QV_IsClips(int iHandle)
{
    return IsClips(__func__, iHandle);
}

int QV_IsStorage(int iHandle)
{
    return IsClips(__func__, iHandle);
}

void QV_StopClips(int iHandle)
{
    StopClips(__func__, iHandle);
}

void QV_StopStorage(int iHandle)
{
    StopClips(__func__, iHandle);
}

int QV_GetLastClipVideoFilePath(int iHandle, char* cPath, int iPathLen)
{
    return GetLastPath(__func__, iHandle, cPath, iPathLen);
}

int QV_GetLastStorageVideoFilePath(int iHandle, char* cPath, int iPathLen)
{
    return GetLastPath(__func__, iHandle, cPath, iPathLen);
}

int QV_SetDataCallBack(int iHandle, int enumDataCallBackType, ClipDataCallBack pFunc, void* pUserData)
{
    LOG_INFO("[iHandle=%d, enumDataCallBackType=%d, pFunc=%p, pUserData=%p] QV_SetDataCallBack Called!", iHandle,
             enumDataCallBackType, Address(pFunc), pUserData);
    return WithPlayerOr(-1, iHandle, [&](CPlayerManager& player) {
        player.SetDataCallBack(enumDataCallBackType, pFunc, pUserData);
        return QV_OK;
    });
}
