/*
 * Brings up the library for one test and takes it down again. The settings are written before the
 * environment starts, then the host logs in through the device SDK, and live requests carry that
 * login. The destructor's body runs before the members go, so kept objects outlive the release.
 */
#include "HostSupport/Host.h"

#include "quorvid/sdk/vantor.h"

#include <stdexcept>

namespace Test
{
namespace
{

std::string WholeLog()
{
    return ReadText(LogFolder() + "/QuorvidPluginManager.log");
}

} // namespace

CHost::CHost(const IniSettings& settings) : CHost(NotStarted{}, settings)
{
    // The delegated constructor has finished here, so if Start throws, the destructor still runs
    // and releases the environment.
    Start();
}

CHost::CHost(NotStarted, const IniSettings& settings) : m_uLogStart(WholeLog().size()), m_device(DistPath(kVantorSdk))
{
    WriteSettings(settings);
}

CHost::~CHost()
{
    QV_UnInitEnv();
}

void CHost::Start()
{
    if (const int result = QV_InitEnv(0); result != QV_OK)
    {
        throw std::runtime_error("QV_InitEnv answered " + std::to_string(result));
    }
    m_iLoginId = SDK_ENTRY(m_device, LNK_DEV_Login_V30)("local", "", "");
    if (m_iLoginId < 0)
    {
        throw std::runtime_error("The device refused the login");
    }
}

void CHost::WriteSettings(const IniSettings& settings)
{
    std::string text = "[config]\n";
    for (const auto& [key, value] : settings)
    {
        text += key + " = " + std::to_string(value) + '\n';
    }
    // The library must not read half a file.
    const std::string path = DistPath("QuorvidPluginManager.ini");
    WriteText(path + ".new", text);
    std::rename((path + ".new").c_str(), path.c_str());
}

CSdk& CHost::Sdk(const std::string& path)
{
    return m_mOtherSdks.try_emplace(path, DistPath(path)).first->second;
}

QVRealStreamParam CHost::LiveRequest(int camera, int streamMode) const
{
    return {.eStreamMode = streamMode, .LoginID = m_iLoginId, .noChannel = static_cast<uint32_t>(camera)};
}

std::string CHost::Log() const
{
    const std::string log = WholeLog();
    // A log shorter than at the start was begun anew and counts whole: with a start of 500 and 120
    // bytes now, `substr` begins at 0 instead of throwing.
    return log.substr(log.size() < m_uLogStart ? 0 : m_uLogStart);
}

void CHost::KeepUntilRelease(std::shared_ptr<void> object)
{
    const std::scoped_lock lock(m_mtxKept);
    m_vKept.push_back(std::move(object));
}

} // namespace Test
