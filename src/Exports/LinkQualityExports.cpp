#include "Exports/CallFrame.h"

using namespace QuorvidPluginManager;

int QV_SetLQMDataCallBack(int iHandle, QVLQMDataFunc pQVLQMDataFunc, void* pUserData)
{
    LOG_INFO("[iHandle=%d,pQVLQMDataFunc=%p,pUserData=%p] QV_SetLQMDataCallBack Called!", iHandle,
             reinterpret_cast<void*>(pQVLQMDataFunc), pUserData);
    return WithPlayer(iHandle,
                      [&](CPlayerManager& player) { return player.SetLQMDataCallBack(pQVLQMDataFunc, pUserData); });
}

int QV_GetLQMData(int iHandle, char* pBuff, int iBufSize, int* pDataSize)
{
    LOG_INFO("[iHandle=%d,pBuff=%p,iBufSize=%d,pDataSize=%p] QV_GetLQMData Called!", iHandle, static_cast<void*>(pBuff),
             iBufSize, static_cast<void*>(pDataSize));
    return WithPlayer(iHandle, [](CPlayerManager& player) { return player.GetLQMData(); });
}
