// The start of a Dahua stream from a JSON text.

#include "Base/Json.h"
#include "Base/Log.h"
#include "PlayerCore/PlayerManager.h"
#include "PlayerCore/SdkRegistry.h"
#include "Runtime/BoundedCopy.h"

#include <cstdlib>

namespace QuorvidPluginManager
{
namespace
{

using Base::JsonBool;
using Base::JsonInt;
using Base::JsonText;

constexpr size_t kLongestLogin = 31;
constexpr int kEmptyTextResult = -1;

/// The keys of the group "DaHuaSDK". A text that was not given is absent.
struct DahuaRequest
{
    explicit DahuaRequest(const Json::Value& group)
        : playType(JsonInt(group, "iPlayType")),
          window(std::strtoull(JsonText(group, "hHandle").value_or("").c_str(), nullptr, 10)),
          login(JsonText(group, "LoginID").value_or("")), channel(JsonInt(group, "noChannel")),
          streamType(JsonInt(group, "enumStreamType").value_or(0)),
          protocolType(JsonInt(group, "enumProtocolType").value_or(0)),
          reverse(JsonBool(group, "bReverse").value_or(false)),
          clearDecoderBuffer(JsonBool(group, "IsClearDecoderBuffer").value_or(true)),
          checkDecoderFinish(JsonBool(group, "IsCheckDecoderFinish").value_or(true)),
          beginTime(JsonText(group, "pBeginTime")), endTime(JsonText(group, "pEndTime")),
          secretKeyType(JsonText(group, "SecretKeyType")), secretKey(JsonText(group, "SecretKey")),
          toStreamCallBack(JsonBool(group, "bIsStreamCallBack").value_or(false))
    {}

    std::optional<int> playType;
    QVWindow window;
    std::string login;
    std::optional<int> channel;
    int streamType;
    int protocolType;
    bool reverse;
    bool clearDecoderBuffer;
    bool checkDecoderFinish;
    std::optional<std::string> beginTime;
    std::optional<std::string> endTime;
    std::optional<std::string> secretKeyType;
    std::optional<std::string> secretKey;
    bool toStreamCallBack;
};

/// Whether the request can be started at all on a player of this type.
bool IsStartable(const DahuaRequest& request, int playType, const LogContext& log)
{
    if (request.playType.value_or(playType) != playType)
    {
        LOG_WARN(log, QV_ERR_PARAMS, "StartPlayGeneral fail,iPlayType Params error.  iPlayType:%d", *request.playType);
        return false;
    }
    const auto fits = [](const std::optional<std::string>& text, size_t size) { return !text || text->size() < size; };
    if (request.login.empty() || request.login.size() > kLongestLogin || !fits(request.beginTime, QV_TIME_SIZE) ||
        !fits(request.endTime, QV_TIME_SIZE) || !fits(request.secretKey, QV_KEY_SIZE))
    {
        LOG_WARN(log, QV_ERR_PARAMS, "StartPlayGeneral fail,LoginID is missing or a text is too long.");
        return false;
    }
    return true;
}

/// Such values go to the SDK all the same.
void WarnOfUnknownTypes(const DahuaRequest& request, const LogContext& log)
{
    constexpr int kKnownStreamTypes[] = {0, 1, 2, 3, 10, 254};
    constexpr int kLastProtocolType = 8;
    if (std::ranges::count(kKnownStreamTypes, request.streamType) == 0)
    {
        LOG_WARN(log, "StartPlayGeneral fail,enumStreamType Params error. enumStreamType:%d", request.streamType);
    }
    if (request.protocolType < 0 || request.protocolType > kLastProtocolType)
    {
        LOG_WARN(log, "StartPlayGeneral fail,enumProtocolType Params error. enumProtocolType:%d", request.protocolType);
    }
}

bool HasEmptyText(const DahuaRequest& request, bool needsTimes, const LogContext& log)
{
    const std::pair<bool, const char*> checks[] = {
        {needsTimes && request.beginTime == "", "StartPlayGeneral fail,pBeginTime Params error. pBeginTime is NULL!"},
        {needsTimes && request.endTime == "", "StartPlayGeneral fail,pEndTime Params error. pEndTime is NULL!"},
        {request.secretKeyType == "", "m_strSecretKeyType is NULL!"},
        {request.secretKey == "", "SecretKey is NULL!"},
    };
    bool found = false;
    for (const auto& [isEmpty, warning] : checks)
    {
        if (isEmpty)
        {
            LOG_WARN(log, "%s", warning);
            found = true;
        }
    }
    return found;
}

/// `record` with every field that the request has a key for. It points into `request`.
template <typename Record>
Record Filled(Record record, const DahuaRequest& request)
{
    record.eStreamMode = QV_MODE_DAHUA;
    record.pUrl = request.login.c_str();
    record.iUrlLen = static_cast<int>(request.login.size());
    record.noChannel = request.channel.value_or(record.noChannel);
    record.enumStreamType = request.streamType;
    record.enumProtocolType = request.protocolType;
    if constexpr (requires { record.hHandle; })
    {
        record.hHandle = request.window;
        // A longer key is cut to the field's size.
        static_cast<void>(XRT_Strcpy_s(record.szSecretKey, request.secretKey.value_or("")));
    }
    if constexpr (requires { record.pBeginTime; })
    {
        record.bReverse = request.reverse;
        // A longer time is cut to the field's size.
        static_cast<void>(XRT_Strcpy_s(record.pBeginTime, request.beginTime.value_or("")));
        static_cast<void>(XRT_Strcpy_s(record.pEndTime, request.endTime.value_or("")));
    }
    if constexpr (requires { record.IsClearDecoderBuffer; })
    {
        record.IsClearDecoderBuffer = request.clearDecoderBuffer;
        record.IsCheckDecoderFinish = request.checkDecoderFinish;
    }
    return record;
}

} // namespace

int CPlayerManager::StartPlayGeneral(const char* configJson)
{
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    if (const int result = InitEnvDLL(QV_MODE_DAHUA); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result,
                 "InitEnvDLL falied stuQVBackStreamParam.eStreamMode:QVSStreamMode_DahuaSDK,iRet:%d", result);
        return result;
    }
    const std::optional<Json::Value> config = Base::ParseJson(configJson);
    if (!config)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "pConfigJson parse fail,not starand Json Format");
        return QV_ERR_PARAMS;
    }
    const DahuaRequest request(Base::JsonMember(*config, "DaHuaSDK"));
    if (!IsStartable(request, play_type, m_stLogInfo))
    {
        return QV_ERR_PARAMS;
    }

    WarnOfUnknownTypes(request, m_stLogInfo);
    const bool hasEmptyText = HasEmptyText(request, !IsLive(), m_stLogInfo);
    if (!request.secretKeyType.value_or("").empty())
    {
        m_strSecretKeyType.Store(*request.secretKeyType);
    }

    if (request.toStreamCallBack)
    {
        const int result = StartStream(Filled(kDefaultStreamParam, request));
        LOG_INFO(m_stLogInfo, "DaHuaStreamCallBack res is %d!", result);
        return result;
    }
    const int result = IsLive() ? PlayVideo(Filled(kDefaultRealStreamParam, request))
                                : PlayBackEx(true, Filled(kDefaultBackStreamParam, request), {});
    return hasEmptyText ? kEmptyTextResult : result;
}

} // namespace QuorvidPluginManager
