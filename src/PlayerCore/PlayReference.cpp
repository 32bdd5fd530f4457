// What a KLS server says about the storage of a recording: whether it plays backward, and whether it seeks.

#include "PlayerCore/PlayerManager.h"

#include "Base/Json.h"
#include "Base/StringUtil.h"
#include "quorvid/configuration.h"

namespace QuorvidPluginManager
{
namespace
{

// Means that no answer about backward play is held. 0 is an answer: the recording does not play
// backward.
constexpr int kUnknownAbility = -1;

/// The one character that follows `name` and its separator, as a number.
std::optional<int> DigitAfter(std::string_view text, std::string_view name)
{
    const size_t found = text.find(name);
    // Needs one character beyond the separator. "deviceType:3" has 12 characters and the name 10,
    // so index 11 is read and gives 3. "deviceType:" has 11 and gives nothing.
    if (found == std::string_view::npos || text.size() - found <= name.size() + 1)
    {
        return std::nullopt;
    }
    return Base::StringUtil::LeadingInt(text.substr(found + name.size() + 1, 1));
}

/// Some versions of the first type of recorder cannot be optimised.
bool StorageAllowsOptimising(int deviceType, int deviceVersion)
{
    constexpr int kFirstExcludedVersion = 2;
    constexpr int kLastExcludedVersion = 5;
    return deviceType != 1 || deviceVersion < kFirstExcludedVersion || deviceVersion > kLastExcludedVersion;
}

// Decodes the head only to classify it. m_strOriginalHeader keeps the Base64 text.
bool IsForeignHead(std::string_view base64)
{
    std::string head;
    Base::Base64Decode(head, base64);
    const auto kind = Container::ClassifyHead({reinterpret_cast<const uint8_t*>(head.data()), head.size()});
    return kind == Container::HeadKind::Gateway || kind == Container::HeadKind::Dahua;
}

} // namespace

// Judges a recording in a fixed order: first what the server states about backward play, then the
// platform, then the kind of head, and last the storage. A device stream is left out, and text
// that does not parse changes nothing.
void CPlayerManager::TakePlayReference(const char* text, int streamId)
{
    LOG_INFO(m_stLogInfo, "[param1=%s]KLS_MSGNOTIFY_PLAY_REFERENCE", text);
    if (m_StreamMode == QV_MODE_DEVICE)
    {
        LOG_INFO(m_stLogInfo, "[iHandle=%d, m_StreamMode:%d] KLS_MSGNOTIFY_PLAY_REFERENCE is valued.", Handle(),
                 m_StreamMode.load());
        return;
    }
    const std::optional<Json::Value> reference = Base::ParseJson(text);
    if (!reference)
    {
        return;
    }

    const std::string head = Base::JsonText(*reference, "originalHeader").value_or("");
    const std::string platformType = Base::JsonText(*reference, "platformType").value_or("");
    m_strOriginalHeader.Store(head);
    m_strPlayFormType.Store(platformType);
    // A stated ability is stored and told even when it is 0. If the member is missing, the ability
    // held so far stays.
    if (const std::optional<int> ability = Base::JsonInt(*reference, "supportPlaybackReverse"))
    {
        m_iReverseAbility = *ability;
        ReportCapability(*ability != 0 ? QV_STATUS_REVERSIBLE : QV_STATUS_NOT_REVERSIBLE, streamId);
        LOG_INFO(m_stLogInfo, "klsclient supportPlaybackReverse is %d.", *ability);
    }

    // Tells the host a default direction only while no ability is held. The default is not stored,
    // so a later reference that states the ability still decides.
    const auto assumeDirection = [&](int status) {
        if (m_iReverseAbility == kUnknownAbility)
        {
            ReportCapability(status, streamId);
        }
    };
    // The platform is tested before the head, so a third-party recording is not told as seekable
    // here, even if its head is a foreign one.
    if (platformType.starts_with("third"))
    {
        SetOptimised(false, streamId);
        assumeDirection(QV_STATUS_REVERSIBLE);
    }
    else if (IsForeignHead(head))
    {
        SetOptimised(false, streamId);
        assumeDirection(QV_STATUS_NOT_REVERSIBLE);
        SetSeekable(streamId);
    }
    else if (!head.empty())
    {
        JudgeStorage(Base::JsonText(*reference, "storeInfo").value_or(""), streamId);
        assumeDirection(QV_STATUS_REVERSIBLE);
    }
}

// Without a device type nothing is told and m_bOptimize_mode keeps its value. If the URL allows
// it, type 1 with version 3 is not optimised, while type 1 with version 6, or type 2 with any
// version, is.
void CPlayerManager::JudgeStorage(std::string_view storeInfo, int streamId)
{
    const std::optional<int> deviceType = DigitAfter(storeInfo, "deviceType");
    if (!deviceType)
    {
        return;
    }
    // An optimise type that is unknown does not suffice; only an SMS URL does without the
    // supported mark.
    const bool urlAllows = m_bIsSmsUrl || m_iOptimizeCapability == QV_OPTIMIZE_SUPPORTED;
    // A missing version counts as 0, which lies outside the excluded range of 2 to 5.
    const bool optimised =
        urlAllows && StorageAllowsOptimising(*deviceType, DigitAfter(storeInfo, "deviceVersion").value_or(0));
    SetOptimised(optimised, streamId);
    if (optimised)
    {
        SetSeekable(streamId);
    }
}

void CPlayerManager::SetOptimised(bool optimised, int streamId)
{
    // Set before the report, which reaches the host on this thread, so that calls made from its
    // callback already meet the new value.
    m_bOptimize_mode = optimised;
    ReportCapability(optimised ? QV_STATUS_OPTIMISED : QV_STATUS_NOT_OPTIMISED, streamId);
}

// This only ever switches seeking on; a recording that is not optimised leaves the flag as it is.
void CPlayerManager::SetSeekable(int streamId)
{
    m_bStreamSeekable = true;
    ReportCapability(QV_STATUS_SEEKABLE, streamId);
}

void CPlayerManager::ReportCapability(int status, int streamId)
{
    CallBackErrorInfo(QV_STATUS_TYPE_PLAYER, status, QV_OK, {}, streamId);
}

} // namespace QuorvidPluginManager
