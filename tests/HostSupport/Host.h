#pragma once

#include "HostSupport/OwnFolder.h"
#include "SdkSupport/Sdk.h"
#include "Support/MediaFolder.h"
#include "quorvid/quorvid.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Test
{

/// Keys of QuorvidPluginManager.ini with their values, such as {{"IsOpenStreamControl", 2}}.
using IniSettings = std::map<std::string, int>;

/// A host of the built library: a folder of cameras, the running environment and a login to the device.
/// Declare it before its players. One lives at a time.
class CHost
{
public:
    /// For a test that has something to do before the environment starts, and then calls Start.
    struct NotStarted
    {};

    explicit CHost(const IniSettings& settings = {});
    explicit CHost(NotStarted, const IniSettings& settings = {});
    /// Releases the environment.
    ~CHost();

    /// Starts the environment and logs in. Throws if either fails.
    void Start();

    /// Writes the ini file anew. The running library takes the change in a moment later.
    static void WriteSettings(const IniSettings& settings);

    CMediaFolder& Media() { return m_media; }
    std::string AddCamera(int number, const ClipRecipe& recipe = {}) { return m_media.AddCamera(number, recipe); }

    /// The device SDK: `host.Device()->FailCall(...)`.
    CSdk& Device() { return m_device; }
    int LoginId() const { return m_iLoginId; }

    /// Any other SDK, by its path in the built folder. The plug-in shares it from the next time that it loads it.
    CSdk& Sdk(const std::string& path);

    /// The request for a camera of the device, without a window.
    QVRealStreamParam LiveRequest(int camera, int streamMode = QV_MODE_DEVICE) const;

    /// What the library has logged since this host was made.
    std::string Log() const;

    /// Keeps what a callback's user pointer leads to until no callback can come any more.
    void KeepUntilRelease(std::shared_ptr<void> object);

private:
    const size_t m_uLogStart;
    CMediaFolder m_media;
    CSdk m_device;
    std::map<std::string, CSdk> m_mOtherSdks;
    int m_iLoginId = -1;

    std::mutex m_mtxKept;
    std::vector<std::shared_ptr<void>> m_vKept;
};

/// Fills a request's fixed text. The text may fill it to the last byte.
template <size_t Size>
void SetText(char (&field)[Size], std::string_view text)
{
    std::fill(field + text.copy(field, Size), field + Size, '\0');
}

/// Points a request at a URL, which must outlive the call that takes the request.
template <typename Request>
void SetUrl(Request& request, const char* url)
{
    request.pUrl = url;
    request.iUrlLen = static_cast<int>(std::string_view(url).size());
}

} // namespace Test
