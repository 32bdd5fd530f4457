/*
 * Loads the process-wide settings from an INI text and, while a watcher thread runs, keeps them in
 * step with the file. A table ties each key to its atomic setting and its default; Apply walks it
 * under the lock, called for the initial read or by the watcher, which polls the file. Values from
 * a server go into the same settings under the same lock, and from then on Apply passes over the
 * keys that a server may set. One file state, made on first use, holds the lock, the text last
 * applied and the thread.
 */
#include "Base/VpConfig.h"

#include "Base/IniFile.h"
#include "Base/Log.h"
#include "Base/Singleton.h"
#include "Base/StringUtil.h"
#include "Runtime/Event.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

namespace
{

// Since two equal reads are needed, a change takes effect roughly 250 to 500 ms after it was
// written.
constexpr std::chrono::milliseconds kWatchInterval{250};

struct Key
{
    const char* name;
    CVpConfig::Setting& setting;
    int fallback;
    bool serverMaySet = false;
};

constexpr Key kKeys[] = {
    {"UdpMinPort", CVpConfig::m_iUdpMinPort, CVpConfig::kNotSet},
    {"UdpMaxPort", CVpConfig::m_iUdpMaxPort, CVpConfig::kNotSet},
    {"TcpMinPort", CVpConfig::m_iTcpMinPort, CVpConfig::kNotSet},
    {"TcpMaxPort", CVpConfig::m_iTcpMaxPort, CVpConfig::kNotSet},
    {"IsOpenStreamControl", CVpConfig::m_iIsOpenStreamControl, CVpConfig::kStreamControlNotSet},
    {"IsDistributionOptimize", CVpConfig::m_iIsDistributionOptimize, 0},
    {"IsWriteWholeStream", CVpConfig::m_iIsWriteWholeStream, 0},
    {"ZvxDecode", CVpConfig::m_iZvxDecode, CVpConfig::kNotSet},
    {"ReStartDpIsOpen", CVpConfig::m_iReStartDpIsOpen, 0},
    {"IsOpenConfig_RealAdapt", CVpConfig::m_iIsOpenConfig_RealAdapt, CVpConfig::kNotSet},
    {"IsOpenConfig_PlayBackAdapt", CVpConfig::m_iIsOpenConfig_PlayBackAdapt, CVpConfig::kNotSet},
    {"TimeCorrection", CVpConfig::s_iTimeCorrection, CVpConfig::kNotSet},
    {"FrameDrag", CVpConfig::s_iFrameDrag, CVpConfig::kNotSet},
    {"IsConvertMP4", CVpConfig::m_iIsConvertMP4, CVpConfig::kNotSet},
    {"InstanceType", CVpConfig::m_iInstanceType, 0},
    {"Value", CVpConfig::m_iValue, 0},
    {"IsOpenLQM", CVpConfig::m_iIsOpenLQM, 0},
    {"IsqualityAnalys", CVpConfig::m_iIsqualityAnalys, 0},
    {"IsOpenConfig_sendDelaydata", CVpConfig::m_iIsOpenConfig_sendDelaydata, 0},
    {"MediaConfig", CVpConfig::m_iMediaConfig, 0, true},
    {"qualityAnalys_cycleTime", CVpConfig::m_qualityAnalys_cycleTime, 0, true},
};

struct ConfigFile
{
    CMutex mutex{ELockRank::Config}; ///< Also held for every write to a setting.
    // The raw text and not the parsed values, so an edit to a comment alone also leads to a new
    // read.
    std::string appliedText QV_GUARDED_BY(mutex);
    bool serverHasSet QV_GUARDED_BY(mutex) = false;

    XRT_Event stopWatching;
    XRT_Thread watcher;
};

ConfigFile& TheFile()
{
    return Base::singleton<ConfigFile>::instance();
}

std::string ReadText(const std::string& folder)
{
    // A file that cannot be read looks like an empty one, so removing it while the watcher runs
    // brings the defaults back.
    return XRT_ReadFile(folder + "/QuorvidPluginManager.ini").value_or("");
}

void Apply(const std::string& text)
{
    CIniFile ini;
    static_cast<void>(ini.LoadText(text)); // What the text does not name gets its default.

    ConfigFile& file = TheFile();
    CScopedLock lock(file.mutex);
    file.appliedText = text;
    for (const Key& key : kKeys)
    {
        if (!key.serverMaySet || !file.serverHasSet)
        {
            const std::string value = ini.GetText("config", key.name).value_or("");
            // An empty value counts as a missing key: UdpMinPort gets -1 either way.
            key.setting = value.empty() ? key.fallback : Base::StringUtil::LeadingInt(value);
        }
    }
}

bool IsApplied(const std::string& text)
{
    ConfigFile& file = TheFile();
    CScopedLock lock(file.mutex);
    return text == file.appliedText;
}

void Watch(const std::string& folder)
{
    // A text counts once it has been read twice, so that a file that is being written resets nothing.
    std::optional<std::string> previous;
    // The wait is both the pause between polls and the stop signal, so a stop need not sit out the
    // interval.
    while (!TheFile().stopWatching.Wait(kWatchInterval))
    {
        std::string text = ReadText(folder);
        // At first `previous` holds nothing, which equals no text, not even an empty one, so the
        // first round applies nothing.
        if (text == previous && !IsApplied(text))
        {
            Apply(text);
            LOG_INFO("The configuration file has changed, and was read again.");
        }
        previous = std::move(text);
    }
}

} // namespace

void CVpConfig::ReadConfigFile(const std::string& folder)
{
    Apply(ReadText(folder));
}

void CVpConfig::UpdateQualityAnalysTime(int cycle, int mediaConfig)
{
    ConfigFile& file = TheFile();
    CScopedLock lock(file.mutex);
    // Set under the lock that Apply holds for its whole loop, so a reload either comes before both
    // values or leaves both alone.
    file.serverHasSet = true;
    m_qualityAnalys_cycleTime = cycle;
    m_iMediaConfig = mediaConfig;
}

void CVpConfig::WriteStreamOrLogCreateThread(const std::string& folder)
{
    // The old thread must be joined before the event is reset, or the reset could wipe out the
    // stop signal before that thread has seen it.
    WriteStreamOrLogDelThread();
    TheFile().stopWatching.Reset();
    // Without a thread, which is logged, the file is read only at the start.
    static_cast<void>(TheFile().watcher.Start("qv-config", [folder] { Watch(folder); }));
}

void CVpConfig::WriteStreamOrLogDelThread()
{
    TheFile().stopWatching.Set();
    TheFile().watcher.Join();
}

bool CVpConfig::GetIsThread()
{
    return TheFile().watcher.IsJoinable();
}
