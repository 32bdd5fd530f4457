#pragma once

#include "Support/Files.h"
#include "Support/ThisProcess.h"

namespace Test
{

/// While it lives, ALSA's "default" device writes what it is given to files. Make it before the host.
class CSoundDevice
{
public:
    CSoundDevice() : m_variable("ALSA_CONFIG_PATH", m_settings.PathOf("alsa.conf"))
    {
        Configure("pcm.default { type file; slave.pcm { type null }; format raw; truncate false; file \"" +
                  m_output.PathOf("sound") + "\" }");
    }

    void Configure(std::string_view text) const { WriteText(m_settings.PathOf("alsa.conf"), text); }

    /// All that has been played, over every opening of the device.
    std::vector<int16_t> Heard() const
    {
        std::vector<int16_t> samples;
        for (const std::string& path : FilesIn(m_output.Path()))
        {
            const Bytes bytes = ReadFile(path);
            for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            {
                samples.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
            }
        }
        return samples;
    }

private:
    CTempFolder m_settings;
    CTempFolder m_output;
    CScopedVariable m_variable;
};

} // namespace Test
