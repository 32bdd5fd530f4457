// The functions of quorvid/sound.h.

#include "Exports/CallFrame.h"

using namespace QuorvidPluginManager;

int QV_OpenSound(int iHandle, int bShare)
{
    LOG_INFO("[iHandle=%d,bShare=%d] QV_OpenSound Called.", iHandle, bShare);
    // Any value but 0 counts as shared, so 2 and -1 do too, unlike QV_ControlPrivateSubData, where
    // only 1 counts.
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.OpenSound(bShare != 0); });
}

void QV_CloseSound(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_CloseSound Called.", iHandle);
    // The export answers nothing.
    static_cast<void>(WithPlayer(iHandle, [](CPlayerManager& player) { player.CloseSound(); }));
}

int QV_IsOpenSound(int iHandle)
{
    LOG_INFO("[iHandle=%d] QV_IsOpenSound Called.", iHandle);
    // The fallback of 0 reads as closed, so a host cannot tell a failed call from silence here.
    return WithPlayerOr(0, iHandle, [](CPlayerManager& player) { return player.IsOpenSound(); });
}

int QV_SetVolume(int iHandle, unsigned short uVolume)
{
    LOG_INFO("[iHandle=%d, uVolume=%u]QV_SetVolume.", iHandle, uVolume);
    // No range is checked here, so the player can receive any value an unsigned short holds.
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetVolume(uVolume); });
}

int QV_GetVolume(int iHandle)
{
    LOG_INFO("[iHandle=%d]QV_GetVolume.", iHandle);
    // The fallback is -1, which keeps a failed call apart from a volume of 0.
    return WithPlayerOr(-1, iHandle, [](CPlayerManager& player) { return player.GetVolume(); });
}
