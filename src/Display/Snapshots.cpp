// Saving the shown picture.

#include "Base/Json.h"
#include "Decoder/Snapshot/SnapshotParam.h"
#include "Display/DisplayCall.h"

namespace QuorvidPluginManager
{
namespace
{

/// The setting "DeviceType" with which snapshots take the D3D save types.
constexpr int kD3dDeviceType = 1;

/// Nothing unless the text is an object whose keys, as far as it has them, are of the right types.
std::optional<FRAMIX::SnapshotParam> ReadSnapshotRequest(const char* json)
{
    const Json::Value root = Base::ParseJson(json).value_or(Json::nullValue);
    bool valid = root.isObject();
    const auto read = [&]<typename Value>(std::optional<Value> (*reader)(const Json::Value&, std::string_view),
                                          const char* key) {
        const std::optional<Value> value = reader(root, key);
        valid = valid && (value || Base::JsonMember(root, key).isNull());
        return value.value_or(Value{});
    };
    FRAMIX::SnapshotParam request = {
        .folder = read(Base::JsonText, "systemCfgPath"),
        .pictureName = read(Base::JsonText, "snapPicName"),
        .saveType = read(Base::JsonInt, "snapSaveType"),
        .mode = read(Base::JsonInt, "snapMode"),
        .times = read(Base::JsonInt, "snapTimes"),
        .intervalMs = read(Base::JsonInt, "snapTimeInterval"),
        .left = static_cast<float>(read(Base::JsonNumber, "snapLeftRect")),
        .top = static_cast<float>(read(Base::JsonNumber, "snapTopRect")),
        .right = static_cast<float>(read(Base::JsonNumber, "snapRightRect")),
        .bottom = static_cast<float>(read(Base::JsonNumber, "snapBottomRect")),
        .smallEagleEye = read(Base::JsonBool, "SmallEagleEyeAbility"),
        .fishEye = read(Base::JsonBool, "FishEyeAbility"),
        .fishEyePort = read(Base::JsonInt, "FishEyeSubPort"),
    };
    return valid ? std::optional(std::move(request)) : std::nullopt;
}

} // namespace

int CPlayerManager::Snapshot(FRAMIX::SnapshotParam request, std::string& path)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d, m_iDeviceType=%d] Snapshot is Called.", Handle(), m_iDeviceType.load());
    return CheckPlaying() ? Capture(std::move(request), path) : QV_ERR_NOT_PLAYING;
}

int CPlayerManager::Snapshot_V20(const char* requestJson, std::string& path)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d, pSnapParamJson:%s] Snapshot is Called.", Handle(), requestJson);
    if (!CheckPlaying())
    {
        return QV_ERR_NOT_PLAYING;
    }
    std::optional<FRAMIX::SnapshotParam> request = ReadSnapshotRequest(requestJson);
    if (!request)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "[iHandle=%d] Snapshot is Fails! Params is %s.", Handle(), requestJson);
        return QV_ERR_PARAMS;
    }
    return Capture(std::move(*request), path);
}

int CPlayerManager::Capture(FRAMIX::SnapshotParam request, std::string& path)
{
    if (!request.HasValidMode() || !request.HasPlainNames())
    {
        return QV_ERR_PARAMS;
    }
    if (request.folder.empty())
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "[iHandle=%d] Snapshot is Fails! Params Path is NULL.", Handle());
        return QV_ERR_PARAMS;
    }
    if (m_iDeviceType == kD3dDeviceType)
    {
        LOG_INFO(m_stLogInfo, "[iHandle=%d] Use D3D Snapshot.", Handle());
        if (request.saveType == QV_SNAP_JPEG || request.saveType == QV_SNAP_BMP)
        {
            request.saveType += QV_SNAP_D3D_JPEG - QV_SNAP_JPEG;
        }
    }
    const auto save = Showing(OperationOf("Snapshot", &CPlayBase::Snapshot, request));
    const int result = AskShown([&](auto& shown) {
        const int saved = save(shown);
        path = shown.GetLastSnapshotPath();
        return saved;
    });
    return Conclude(result, result == QV_OK ? ",picturePath=" + path : "", {}, "Snapshot");
}

} // namespace QuorvidPluginManager
