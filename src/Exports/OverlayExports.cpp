// The functions of quorvid/overlays.h.

#include "Base/StringUtil.h"
#include "Exports/CallFrame.h"

#include <algorithm>

using namespace QuorvidPluginManager;

int QV_DrawGraph(int iHandle, unsigned int uRegionNum, int* id, const char* sharp_list_xml, int cLen)
{
    LOG_INFO("[iHandle=%d, uRegionNum=%u, id=%p, sharp_list_xml=%s, cLen=%d] QV_DrawGraph is called!", iHandle,
             uRegionNum, static_cast<void*>(id), TextWithin(sharp_list_xml, cLen).c_str(), cLen);
    // Runs before the handle is looked at, so a text that fails the length check gets
    // QV_ERR_PARAMS whatever the handle is.
    if (!Base::HasLength(sharp_list_xml, cLen))
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        // The id is checked inside the lambda, which needs a player to run at all, so a bad handle
        // is answered before a null id. Past this check the id is set to 0, so the host does not
        // read an old value from it if the draw fails without writing one.
        if (!id)
        {
            return QV_ERR_PARAMS;
        }
        *id = 0;
        return player.DrawGraph(uRegionNum, *id, sharp_list_xml);
    });
}

int QV_ModGraph(int iHandle, unsigned int uRegionNum, int id, const char* xmlGraph, int cLen, bool addGraph)
{
    // A negative precision for %.*s counts as no precision at all, and printing would then run on
    // to the terminator. With cLen -1 the length becomes 0, and the log shows an empty text while
    // still printing the raw cLen.
    const int length = std::max(cLen, 0);
    LOG_DEBUG("[iHandle=%d, uRegionNum=%u, id=%d, xmlGraph=%.*s, cLen=%d, addGraph=%d] QV_ModGraph is called!", iHandle,
              uRegionNum, id, length, Base::TextOrEmpty(xmlGraph), cLen, addGraph);
    // The text is required only when a graph is added. With addGraph false a text that fails the
    // length check still goes on to the player, cut to the clamped length.
    if (addGraph && !Base::HasLength(xmlGraph, cLen))
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        // The player gets a bounded copy made with the clamped length, not the host's raw cLen.
        return player.ModGraph(uRegionNum, id, Base::BoundedText(xmlGraph, length), addGraph);
    });
}

int QV_SetRegion(int iHandle, unsigned int uRegionNum, const char* sharp_list_xml)
{
    // Null is logged as an empty text, since the check for it comes only afterwards.
    LOG_INFO("[iHandle=%d, uRegionNum=%u, sharp_list_xml=%s] QV_SetRegion Called.", iHandle, uRegionNum,
             Base::TextOrEmpty(sharp_list_xml));
    if (!sharp_list_xml)
    {
        return QV_ERR_PARAMS;
    }
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetRegion(uRegionNum, sharp_list_xml); });
}

int QV_GetGraphNum(int iHandle, unsigned int uRegionNum)
{
    LOG_INFO("[iHandle=%d, uRegionNum=%u]QV_GetGraphNum.", iHandle, uRegionNum);
    // The fallback is -1, so that a failed call cannot be mistaken for a region with 0 graphs.
    return WithPlayerOr(-1, iHandle, [&](CPlayerManager& player) { return player.GetGraphNum(uRegionNum); });
}

int QV_OpenRenderPrivateData(int iHandle, int data_type)
{
    LOG_INFO("[iHandle=%d, data_type=%d] QV_OpenRenderPrivateData is called!", iHandle, data_type);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.OpenRenderPrivateData(data_type); });
}

int QV_CloseRenderPrivateData(int iHandle, int data_type)
{
    LOG_INFO("[iHandle=%d, data_type=%d] QV_CloseRenderPrivateData is called!", iHandle, data_type);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.CloseRenderPrivateData(data_type); });
}

int QV_RenderPrivateData(int iHandle, int iDataType, bool bShowEnable)
{
    LOG_INFO("[iHandle=%d, iDataType=%d, bShowEnable=%d] QV_RenderPrivateData is called!", iHandle, iDataType,
             bShowEnable);
    return WithPlayer(iHandle,
                      [&](CPlayerManager& player) { return player.RenderPrivateData(iDataType, bShowEnable); });
}

int QV_ControlPrivateSubData(int iHandle, int data_type, int iSubType, int bShowEnable)
{
    LOG_INFO("[iHandle=%d, data_type=%d, iSubType=%d, bShowEnable=%d] QV_ControlPrivateSubData is called!", iHandle,
             data_type, iSubType, bShowEnable);
    return WithPlayer(iHandle, [&](CPlayerManager& player) {
        // Exactly 1 counts as on; 0, 2 and -1 all reach the player as false.
        return player.RenderPrivateDataEx(data_type, iSubType, bShowEnable == 1);
    });
}

int QV_OpenPOS(int iHandle)
{
    LOG_INFO("[iHandle=%d]QV_OpenPOS.", iHandle);
    // The fallback is 0 here and not -1 as in QV_GetGraphNum, so a host cannot use the same
    // failure test for both.
    return WithPlayerOr(0, iHandle, [](CPlayerManager& player) { return player.OpenPOS(); });
}

int QV_ClosePOS(int iHandle)
{
    LOG_INFO("[iHandle=%d]QV_ClosePOS.", iHandle);
    return WithPlayerOr(0, iHandle, [](CPlayerManager& player) { return player.ClosePOS(); });
}
