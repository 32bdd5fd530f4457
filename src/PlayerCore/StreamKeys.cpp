#include "PlayerCore/PlayerManager.h"

#include "Common/ErrorCodes.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Runtime/Mutex.h"

namespace QuorvidPluginManager
{
namespace
{

constexpr std::chrono::seconds kHandOverPeriod{1};
constexpr int kMostKeysOfAStream = 29;
/// Marks a certificate record that carries a key, with its version in place of the revocation list.
constexpr int kKeyRecordType = 15;

std::optional<std::string> CopyBytes(const char* data, int size)
{
    if (size < 0 || (size > 0 && data == nullptr))
    {
        return std::nullopt;
    }
    return size > 0 ? std::string(data, size) : "";
}

int InDecoderBand(const LogContext& log, const char* call, int result)
{
    if (result == QV_OK)
    {
        LOG_INFO(log, "%s is Success!", call);
        return QV_OK;
    }
    const int code = MakeErrorCode(QV_MODULE_DECODER, result);
    LOG_INFO(log, "%s is Fails!, ErrorCode:0x%08x", call, code);
    return code;
}

FRAMIX::SVAC_X509CertInfo MakeCertificate(int type, const std::string& data, int crlType, const std::string& crlData)
{
    return {static_cast<uint32_t>(type),    data,    static_cast<uint32_t>(data.size()),
            static_cast<uint32_t>(crlType), crlData, static_cast<uint32_t>(crlData.size())};
}

} // namespace

int CPlayerManager::SetInitVerifySignatureParams(const VerifySignatureParam& param)
{
    const std::optional<std::string> data = CopyBytes(param.CertificateData, param.CertificateSize);
    const std::optional<std::string> crl = CopyBytes(param.CrlData, param.CrlSize);
    if (!data || !crl)
    {
        return QV_ERR_PARAMS;
    }
    const FRAMIX::SVAC_X509CertInfo certificate = MakeCertificate(param.CertificateType, *data, param.CrlType, *crl);
    playctrl_param_object.Set(&PlayCtrlParam::m_stCertInfo, certificate);
    return InDecoderBand(m_stLogInfo, __func__, GetPlayCtrl().SetInitVerifySignatureParams(certificate, ""));
}

int CPlayerManager::GetSvacStreamInfo(SVAC_STREAM_INFO& info)
{
    SVAC_STREAM_INFO found{};
    const int result = GetPlayCtrl().GetSvacStreamInfo(&found);
    if (result == QV_OK)
    {
        info = found;
    }
    return InDecoderBand(m_stLogInfo, "SetSvacStreamInfoCallback", result);
}

void CPlayerManager::SetInsertAVKEYBase64Ex(const std::string& key, const std::string& version, const std::string& gbId)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, key length=%zu, version length=%zu, GBID length=%zu] SetInsertAVKEYBase64Ex",
             Handle(), key.size(), version.size(), gbId.size());
    const CScopedLock lock(m_mtxVkey);
    const bool isFirst = !m_bSetAVKey.exchange(true);
    if (isFirst)
    {
        SetStartKey(key, version);
        playctrl_param_object.Set(&PlayCtrlParam::m_strGBID, gbId);
    }
    if (isFirst || !IsLive())
    {
        m_mapVkey.try_emplace(version, StreamKey{key, gbId});
    }
}

void CPlayerManager::TakeSourceKey(const std::string& version, const std::string& key)
{
    const CScopedLock lock(m_mtxVkey);
    if (!m_bSetAVKey.exchange(true))
    {
        LOG_INFO(m_stLogInfo, "Playback first vkek returned!");
        SetStartKey(key, version);
        m_iSetVkekNum = 0;
        m_mapVkey.clear();
    }
    m_mapVkey.try_emplace(version, StreamKey{key, ""});
}

void CPlayerManager::SetStartKey(const std::string& key, const std::string& version)
{
    playctrl_param_object.Update([&](PlayCtrlParam& param) {
        param.m_strStreamKey = key;
        param.m_strStreamKeyVersion = version;
    });
}

void CPlayerManager::StartKeyHandOver(int streamId)
{
    const std::string decodeId = m_uDecodeId.Load();
    if (decodeId.starts_with("svac") || decodeId.starts_with("gb35114"))
    {
        m_thCheckVkeyBuffer.Join();
        // Without a thread, the keys stay in the map.
        static_cast<void>(
            m_thCheckVkeyBuffer.Start([this](const CCancelToken& token) { CheckVkeyBufferThread(token); }));
        CallBackErrorInfo(QV_STATUS_TYPE_PLAYER, QV_STATUS_FIRST_PICTURE, QV_OK, "svac display msg!", streamId);
    }
}

void CPlayerManager::CheckVkeyBufferThread(const CCancelToken& token)
{
    LOG_INFO(m_stLogInfo, "CPlayerManager::CheckVkeyBufferThread Called!");
    for (bool wanted = true; wanted && stream_play_status; wanted = token.Sleep(kHandOverPeriod))
    {
        HandOverKeys();
    }
    const CScopedLock lock(m_mtxVkey);
    m_iSetVkekNum = 0;
    LOG_INFO(m_stLogInfo, "[stream_play_status=%d]CheckVkeyBufferThread return!", stream_play_status.load());
}

// The keys go in the order in which the play will need them.
void CPlayerManager::HandOverKeys()
{
    const CScopedLock lock(m_mtxVkey);
    const bool backward = m_hold.Now().m_bPlayReverseStatus;
    while (!m_mapVkey.empty())
    {
        const auto entry = m_mapVkey.extract(backward ? std::prev(m_mapVkey.end()) : m_mapVkey.begin());
        const auto& [key, gbId] = entry.mapped();
        LOG_INFO(m_stLogInfo, "[ihandle=%d, version length=%zu, GBID=%s, key length=%zu] CheckVkeyBufferThread",
                 Handle(), entry.key().size(), gbId.c_str(), key.size());
        if (++m_iSetVkekNum <= kMostKeysOfAStream)
        {
            // The call logs a refused key; the host learns of it only when the stream fails to verify.
            static_cast<void>(
                GetPlayCtrl().SetInitVerifySignatureParams(MakeCertificate(kKeyRecordType, key, 0, entry.key()), gbId));
        }
    }
}

} // namespace QuorvidPluginManager
