// The functions of quorvid/snapshots.h.

#include "Base/StringUtil.h"
#include "Decoder/Snapshot/SnapshotParam.h"
#include "Exports/CallFrame.h"

using namespace QuorvidPluginManager;

namespace
{

// Copies the texts out of the host's record, so the request does not depend on that memory. The
// rectangle's four edges are not carried over, which is why QV_Snapshot must refuse
// QV_SNAP_RECTANGLE. Designated initializers must keep the order in which SnapshotParam declares
// its members.
FRAMIX::SnapshotParam ToRequest(const QVSnapshotParam& param)
{
    return {
        .folder = Base::BoundedText(param.szSystemCfgPath),
        .areaName = Base::BoundedText(param.szAreaName),
        .pictureName = Base::BoundedText(param.szCameraName),
        .saveType = param.enumSnapsSaveType,
        .mode = param.enumSnapMode,
        .times = param.iSnapTimes,
        .intervalMs = param.iSnap,
        .smallEagleEye = param.bSmallEagleEyeAbility != 0,
    };
}

/// Lets `take` save a picture, and hands its path to the host.
template <typename Take>
int TakeSnapshot(int handle, char* buffer, int size, Take take)
{
    return WithPlayer(handle, [&](CPlayerManager& player) {
        // Tested before `take` runs, so no picture is saved when there is nowhere to return its
        // path. As the test needs a player first, a bad handle is answered before a bad buffer.
        if (!buffer || size < 1)
        {
            return QV_ERR_PARAMS;
        }
        std::string path;
        const int result = take(player, path);
        // The path is handed back only after a success; on an error code the host's buffer is not
        // written here. HandBackPath can still turn a saved picture into an error, since its
        // result is the final answer.
        return result != QV_OK ? result : HandBackPath(path, buffer, size);
    });
}

} // namespace

int QV_Snapshot(int iHandle, const QVSnapshotParam* pParam, char* sPicturePath, int iPathLen)
{
    if (!pParam)
    {
        return QV_ERR_PARAMS;
    }
    const QVSnapshotParam& param = *pParam;
    // The three texts are printed with QV_TEXT_SIZE as precision, so a text that fills its field
    // without a terminator is not read past that size.
    LOG_INFO("[iHandle=%d, iPathLen=%d, sPicturePath=%p, enumSnapMode=%d, iSnapTimes=%d, iSnap=%d, "
             "szSystemCfgPath=%.*s, szAreaName=%.*s, szCameraName=%.*s, enumSnapsSaveType=%d, left=%f, right=%f, "
             "top=%f, bottom=%f, bSmallEagleEyeAbility=%d] QV_Snapshot Called.",
             iHandle, iPathLen, static_cast<void*>(sPicturePath), param.enumSnapMode, param.iSnapTimes, param.iSnap,
             QV_TEXT_SIZE, param.szSystemCfgPath, QV_TEXT_SIZE, param.szAreaName, QV_TEXT_SIZE, param.szCameraName,
             param.enumSnapsSaveType, param.left, param.right, param.top, param.bottom, param.bSmallEagleEyeAbility);
    // Building the request allocates strings, which can throw, and this happens outside
    // WithPlayer. The wrapper keeps such an exception from leaving the exported function.
    return WithoutThrowing([&] {
        const FRAMIX::SnapshotParam request = ToRequest(param);
        // The mode is judged before the handle and the path buffer, so a rectangle request gets
        // QV_ERR_PARAMS even with a bad handle.
        if (request.mode == QV_SNAP_RECTANGLE || !request.HasValidMode())
        {
            return QV_ERR_PARAMS;
        }
        return TakeSnapshot(iHandle, sPicturePath, iPathLen,
                            [&](CPlayerManager& player, std::string& path) { return player.Snapshot(request, path); });
    });
}

int QV_Snapshot_V20(int iHandle, const char* pSnapParamJson, char* sPicturePath, int iPathLen)
{
    LOG_INFO("[iHandle=%d, pSnapParamJson=%s, sPicturePath=%p, iPathLen=%d] QV_Snapshot_V20 Called.", iHandle,
             Base::TextOrEmpty(pSnapParamJson), static_cast<void*>(sPicturePath), iPathLen);
    if (!pSnapParamJson)
    {
        return QV_ERR_PARAMS;
    }
    // The JSON is passed to the player unparsed, so beyond the null check its content is judged
    // there. The buffer check and the return of the path are shared with QV_Snapshot.
    return TakeSnapshot(iHandle, sPicturePath, iPathLen, [&](CPlayerManager& player, std::string& path) {
        return player.Snapshot_V20(pSnapParamJson, path);
    });
}
