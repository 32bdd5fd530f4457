// The functions of quorvid/panorama.h.

#include "Exports/CallFrame.h"

using namespace QuorvidPluginManager;

int QV_SetPanoramaDisplayMode(int iHandle, int mode, void* /*pReserved*/)
{
    LOG_INFO("[iHandle=%d,mode=%d] QV_SetPanoramaDisplayMode Called!", iHandle, mode);
    // The condition is true because there is no pointer to check; the mode is left to the player
    // to judge. The reserved pointer is not read.
    return WithPlayerIf(true, iHandle, [&](CPlayerManager& player) { return player.SetPanoramaDisplayMode(mode); });
}

int QV_SetPanoramaViewParam(int iHandle, int enViewParamType, float fValue, void* /*pReserved*/)
{
    // The log line names the parameter type but not fValue.
    LOG_INFO("[iHandle=%d,enViewParamType=%d] QV_SetPanoramaViewParam Called!", iHandle, enViewParamType);
    return WithPlayerIf(true, iHandle,
                        [&](CPlayerManager& player) { return player.SetPanoramaViewParam(enViewParamType, fValue); });
}

int QV_GetPanoramaViewParam(int iHandle, int enViewParamType, float* fValue, void* /*pReserved*/)
{
    LOG_INFO("[iHandle=%d,enViewParamType=%d] QV_GetPanoramaViewParam Called!", iHandle, enViewParamType);
    // The lambda dereferences fValue, so the condition in front must stay: it is what keeps a null
    // pointer from reaching that dereference.
    return WithPlayerIf(fValue != nullptr, iHandle,
                        [&](CPlayerManager& player) { return player.GetPanoramaViewParam(enViewParamType, *fValue); });
}
