#include "PlayerCore/PlayerManager.h"

#include "Base/Json.h"
#include "quorvid/configuration.h"
#include "quorvid/instant_replay.h"

#include <algorithm>
#include <climits>

namespace QuorvidPluginManager
{
namespace
{

using Base::JsonInt;
using Base::JsonMember;
using Base::JsonText;

/// A whole-number key with the values that it takes.
struct IntKey
{
    const char* name;
    std::atomic<int> Settings::*setting;
    int least;
    int greatest;
    const char* refusal; ///< For the log. Null: any other value is passed over, and is no failure.
    const char* logName = name;
};

constexpr IntKey kGeneralKeys[] = {
    {"GlobalRtspTimeout", &Settings::stream_timeout, 1, INT_MAX, "iGlobalRtspTimeout Params ,error:Time:"},
    {"ErrorConcealmentlevel", &Settings::m_iErrorConcealmentLevel, 0, 4, "ErrorConcealment Params error:,nLevel:"},
    {"DisplayErrorRate", &Settings::m_iDisplayErrorRate, 0, 100, "ErrorConcealment Params error: iDisplayErrorRate:"},
    {"AutoRefreshPlayThreshold", &Settings::m_iAutoRefreshPlayThreshold, 1, INT_MAX,
     "AutoRefreshPlay Params error:,Threshold:"},
    {"SetCloudDownLoadNoHead", &Settings::m_iCloudDownLoadNoHead, 0, 1,
     "SetCloudDownLoadNoHead Params error:SetCloudDownLoadNoHead is NULL! Value:"},
    {"SetConvertToMP4Format", &Settings::m_iConvertToMP4Format, 0, 1, "SetConvertToMP4Format Params error:"},
    {"SetTimeCorrection", &Settings::m_iTimeCorrection, 0, 1, nullptr},
    {"DeviceType", &Settings::m_iDeviceType, INT_MIN, INT_MAX, nullptr},
};

constexpr IntKey kDecodeKeys[] = {
    {"ForcedMode", &Settings::m_iForcedMode, 0, INT_MAX, nullptr, "m_iForcedMode"},
    {"RateIntervalTime", &Settings::m_iRateIntervalTime, 1, INT_MAX, nullptr},
};

constexpr IntKey kDeviceSdkKeys[] = {
    {"VantorSDKReconnectMode", &Settings::m_iReconnectMode, 0, 2,
     "ErrorConcealment Params error: iReconnectMode:", "iReconnectMode"},
};

constexpr IntKey kDualStreamKeys[] = {
    {"StreamType", &Settings::m_DualStreamType, 0, 3,
     "ErrorConcealment Params error: m_DualStreamType:", "m_DualStreamType"},
    {"PicStreamType", &Settings::m_DualPicStreamType, 0, 3,
     "ErrorConcealment Params error: m_DualPicStreamType:", "m_DualPicStreamType"},
};

bool HasKeys(const Json::Value& group)
{
    return group.isObject() && !group.empty();
}

/// The same, with a warning when it has none.
bool ExpectKeys(const Json::Value& group, const char* name, const LogContext& log)
{
    const bool hasKeys = HasKeys(group);
    if (!hasKeys)
    {
        LOG_WARN(log, "[ihandle=%d] %s json is empty in SetGeneralConfig.", log.Handle(), name);
    }
    return hasKeys;
}

/// Takes keys into the settings, each by itself, and remembers whether any was refused. A key that is absent or of
/// another JSON type has no effect, and neither has a group that is no object.
class CSettingsReader
{
public:
    CSettingsReader(Settings& settings, const LogContext& log) : m_settings(settings), m_log(log) {}

    bool HasFailed() const { return m_bFailed; }

    void ReadGeneral(const Json::Value& general)
    {
        ReadInts(general, kGeneralKeys);
        ReadText(general, "SetRecordEncryptKey", m_settings.m_strSetRecordEncryptKey, "m_strSetRecordEncryptKey");
        ReadText(general, "SecretKeyType", m_settings.m_strSecretKeyType, "m_strSecretKeyType");
        ReadKwomo(general);
    }

    void ReadSources(const Json::Value& sources)
    {
        ReadInts(JsonMember(sources, "VantorSDK"), kDeviceSdkKeys);
        if (const Json::Value& http = JsonMember(sources, "Http"); ExpectKeys(http, "Http", m_log))
        {
            ReadHttpAuthorization(JsonMember(http, "HttpAuthorization"));
        }
        if (const Json::Value& cloud = JsonMember(sources, "KCVSDK"); ExpectKeys(cloud, "KCVSDK", m_log))
        {
            ReadInts(JsonMember(cloud, "DualStream"), kDualStreamKeys);
        }
        const Json::Value& kls = JsonMember(sources, "KLSClient");
        if (const Json::Value& picture = JsonMember(kls, "PictureParam");
            HasKeys(kls) && ExpectKeys(picture, "KLSClient", m_log))
        {
            ReadText(picture, "password", m_settings.m_PicPassword, "m_PicPassword");
            ReadText(picture, "username", m_settings.m_PicUserName, "m_PicUserName");
        }
    }

    void ReadInts(const Json::Value& group, std::span<const IntKey> keys)
    {
        for (const IntKey& key : keys)
        {
            const std::optional<int> value = JsonInt(group, key.name);
            if (value && key.least <= *value && *value <= key.greatest)
            {
                m_settings.*key.setting = *value;
                LOG_INFO(m_log, "SetGeneralConfig succ, %s:%d", key.logName, *value);
            }
            else if (value && key.refusal != nullptr)
            {
                Refuse(key.refusal + std::to_string(*value));
            }
        }
    }

private:
    void Refuse(const std::string& reason)
    {
        LOG_WARN(m_log, "SetGeneralConfig fail,%s", reason.c_str());
        m_bFailed = true;
    }

    void ReadText(const Json::Value& group, const char* key, Guarded<std::string>& setting, const std::string& name)
    {
        const std::optional<std::string> text = JsonText(group, key);
        if (text && text->empty())
        {
            Refuse(name + " Params error:" + name + " is NULL!");
        }
        else if (text)
        {
            setting.Store(*text);
            LOG_INFO(m_log, "SetGeneralConfig succ, %s length:%zu", name.c_str(), text->size());
        }
    }

    /// A bad value of these two gives the default, and is no failure.
    void ReadKwomo(const Json::Value& general)
    {
        constexpr int kLastSearchType = 3;

        if (const std::optional<int> enable = JsonInt(general, "EnableKwomoMsgCallback"))
        {
            m_settings.m_iEnableKwomoMsgCallback = std::max(*enable, 0);
            if (*enable < 1)
            {
                LOG_WARN(m_log, "SetGeneralConfig fail,EnableKwomoMsgCallback Params error:,iEnableKwomoMsgCallback:%d",
                         *enable);
            }
        }
        if (const std::optional<int> type = JsonInt(general, "KwomoPlaybackSearchType"))
        {
            const bool known = 1 <= *type && *type <= kLastSearchType;
            m_settings.m_iKwomoPlaybackSearchType = known ? *type : 1;
            if (known)
            {
                LOG_INFO(m_log, "SetGeneralConfig ,m_iKwomoPlaybackSearchType:%d", *type);
                return;
            }
            LOG_WARN(m_log,
                     "SetGeneralConfig fail,m_iKwomoPlaybackSearchType Params error:,iKwomoPlaybackSearchType:%d",
                     *type);
        }
    }

    void ReadHttpAuthorization(const Json::Value& group)
    {
        if (!HasKeys(group))
        {
            return;
        }
        const std::optional<std::string> authorization = JsonText(group, "Authorization");
        const std::optional<std::string> date = JsonText(group, "Date");
        if (!authorization || !date)
        {
            Refuse("strAuthorization or Date Params error:strAuthorization or Date is not string!");
        }
        else if (authorization->empty() || date->empty())
        {
            Refuse("strAuthorization or Date Params error:strAuthorization or Date is NULL!");
        }
        else
        {
            m_settings.m_strHttpAuthorization.Store(*date + *authorization);
            LOG_INFO(m_log, "SetGeneralConfig succ, Authorization length:%zu, Date length:%zu", authorization->size(),
                     date->size());
        }
    }

    Settings& m_settings;
    const LogContext& m_log;
    bool m_bFailed = false;
};

/// Anything but a number counts as 0.
int ClampedNumber(const Json::Value& group, const char* key, double least, double greatest)
{
    return static_cast<int>(std::clamp(Base::JsonNumber(group, key).value_or(0), least, greatest));
}

} // namespace

int CPlayerManager::SetGeneralConfig(const char* configJson)
{
    const std::optional<Json::Value> config = Base::ParseJson(configJson);
    if (!config || !config->isObject())
    {
        LOG_WARN(m_stLogInfo, "pConfigJson parse fail,not starand Json Format");
        return QV_ERR_PARAMS;
    }

    CSettingsReader reader(*this, m_stLogInfo);
    bool watermarkAccepted = true;
    if (const Json::Value& general = JsonMember(*config, "generalconfig");
        ExpectKeys(general, "Generalconfig", m_stLogInfo))
    {
        reader.ReadGeneral(general);
        watermarkAccepted = ConfigureWatermark(general);
        ConfigureSmoothSwitch(general);
        reader.ReadInts(JsonMember(*config, "DecodeParam"), kDecodeKeys);
    }
    if (IsLive())
    {
        ConfigureInstantBuffer(JsonMember(*config, "instance_config"));
    }
    if (const Json::Value& sources = JsonMember(*config, "TakeStreamSDK"); HasKeys(sources))
    {
        reader.ReadSources(sources);
    }
    return watermarkAccepted && !reader.HasFailed() ? QV_OK : QV_CONFIG_KEY_REFUSED;
}

void CPlayerManager::ConfigureSmoothSwitch(const Json::Value& general)
{
    static constexpr std::array kSwitchModes{0, 1, -1};

    const std::optional<int> value = JsonInt(general, "SmoothSwithchMode");
    if (value && *value >= 0 && *value < std::ssize(kSwitchModes))
    {
        m_bSmootchSwitchMode = kSwitchModes.at(*value);
        playctrl_param_object.Set(&PlayCtrlParam::m_bSmoothSwitch, *value == 1);
    }
}

void CPlayerManager::ConfigureInstantBuffer(const Json::Value& group)
{
    constexpr int kMemoryType = 0;
    constexpr int kLeastSeconds = 6;
    constexpr int kMostSeconds = 30;

    if (!ExpectKeys(group, "Instance_config", m_stLogInfo))
    {
        return;
    }
    const std::optional<int> type = JsonInt(group, "instancetype");
    if (type == kMemoryType)
    {
        SetInstantBufferSize(ClampedNumber(group, "fixMemory", QV_INSTANT_MIN_KILOBYTES, QV_INSTANT_MAX_KILOBYTES));
    }
    else if (type)
    {
        ResizeInstantBuffer(0, ClampedNumber(group, "fixtime", kLeastSeconds, kMostSeconds));
    }
}

} // namespace QuorvidPluginManager
