/*
 * Finds a block of fixed length behind a tag in a URL, decodes it and reduces two settings in it
 * to one optimise type. ReadOptimizeMark checks the length, cuts out the block and decodes it, and
 * ReadSettings then looks up both settings through IsOn. No state is kept between calls. A bad URL
 * or block gives nothing, while a missing block or setting gives QV_OPTIMIZE_UNKNOWN.
 */
#include "PlayerCore/OptimizeMark.h"

#include "Base/Log.h"
#include "Base/StringUtil.h"

namespace QuorvidPluginManager
{
namespace
{

constexpr std::string_view kMarkTag = "/mark/";
// Counted in Base64 characters: 44 of them decode to at most 33 bytes.
constexpr size_t kMarkSize = 44;

/// Whether the setting's first character is '1'; nothing when the text lacks the setting.
std::optional<bool> IsOn(std::string_view settings, std::string_view name)
{
    const size_t at = settings.find(name);
    if (at == std::string_view::npos)
    {
        return std::nullopt;
    }
    // A name at the very end of the text leaves an empty rest, which counts as off and not as
    // missing.
    return settings.substr(at + name.size()).starts_with('1');
}

QVOptimizeType ReadSettings(const std::string& settings)
{
    const std::optional<bool> media = IsOn(settings, "mediaOptimize=");
    const std::optional<bool> storage = IsOn(settings, "storageOptimize=");
    if (!media || !storage)
    {
        LOG_INFO("DecodeStr no contain mediaOptimize or storageOptimize [DecodeStr=%s]", settings.c_str());
        return QV_OPTIMIZE_UNKNOWN;
    }
    // Both must be on: 1 and 0 give QV_OPTIMIZE_NOT_SUPPORTED.
    const bool supported = *media && *storage;
    const QVOptimizeType type = supported ? QV_OPTIMIZE_SUPPORTED : QV_OPTIMIZE_NOT_SUPPORTED;
    LOG_INFO("DecodeStr %s optimize [DecodeStr=%s,OptimizeType=%d]", supported ? "support" : "not support",
             settings.c_str(), type);
    return type;
}

} // namespace

std::optional<QVOptimizeType> ReadOptimizeMark(const char* url, int length)
{
    if (length < 1 || !Base::HasLength(url, length))
    {
        LOG_ERROR(QV_ERR_PARAMS,
                  "pUrl's len not equal to urlLen, or OptimizeType's addr is NULL [strlen=%zu,urlLen=%d]",
                  Base::BoundedText(url, static_cast<size_t>(std::max(length, 0)) + 1).size(), length);
        return std::nullopt;
    }
    const std::string_view text(url, static_cast<size_t>(length));

    const size_t at = text.find(kMarkTag);
    // substr stops at the end of the URL, so a block that is cut short fails the size test below
    // and counts as no mark.
    const std::string mark(at == std::string_view::npos ? "" : text.substr(at + kMarkTag.size(), kMarkSize));
    if (mark.size() < kMarkSize)
    {
        LOG_INFO("pUrl no contain mark [urlLen=%d]", length);
        return QV_OPTIMIZE_UNKNOWN;
    }
    std::string settings;
    if (!Base::Base64Decode(settings, mark))
    {
        LOG_ERROR(QV_ERR_PARAMS, "Base64Decode failed [base64str = %s]", mark.c_str());
        return std::nullopt;
    }
    return ReadSettings(settings);
}

} // namespace QuorvidPluginManager
