// The functions of quorvid/panorama.h.

#include "Exports/CallFrame.h"

using namespace QuorvidPluginManager;

int QV_SetPanoramaDisplayMode(int iHandle, int mode, void* /*pReserved*/)
{
    LOG_INFO("[iHandle=%d,mode=%d] QV_SetPanoramaDisplayMode Called!", iHandle, mode);
    if (iHandle < 0)
    {
        return QV_ERR_INVALID_HANDLE;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetPanoramaDisplayMode(mode); });
}

int QV_SetPanoramaViewParam(int iHandle, int enViewParamType, float fValue, void* /*pReserved*/)
{
    LOG_INFO("[iHandle=%d,enViewParamType=%d] QV_SetPanoramaViewParam Called!", iHandle, enViewParamType);
    if (iHandle < 0)
    {
        return QV_ERR_INVALID_HANDLE;
    }
    return WithPlayer(iHandle,
                      [&](CPlayerManager& player) { return player.SetPanoramaViewParam(enViewParamType, fValue); });
}

int QV_GetPanoramaViewParam(int iHandle, int enViewParamType, float* fValue, void* /*pReserved*/)
{
    LOG_INFO("[iHandle=%d,enViewParamType=%d] QV_GetPanoramaViewParam Called!", iHandle, enViewParamType);
    if (iHandle < 0)
    {
        return QV_ERR_INVALID_HANDLE;
    }
    if (!fValue)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle,
                      [&](CPlayerManager& player) { return player.GetPanoramaViewParam(enViewParamType, *fValue); });
}
