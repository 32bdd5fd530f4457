/*
 * Turns a clip into a stream file: the demuxer's head goes out first, then its frames one by one,
 * each stamped with a new time and zone and packed again.
 */
#include "HostSupport/StreamFile.h"

#include "Container/Head.h"
#include "Container/Media/Demuxer.h"
#include "Container/PackWriter.h"
#include "Support/Clip.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Test
{

void WriteStreamFile(const std::string& clip, const std::string& path, int zoneMinutes, const FrameChange& change)
{
    Container::CDemuxer demuxer;
    ASSERT_EQ(demuxer.OpenFile(clip), Container::DemuxStatus::Ok);
    std::ofstream file(path, std::ios::binary);
    const auto write = [&](Container::ByteView bytes) {
        file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    };
    write(Container::WriteHead(demuxer.GetHead()));
    while (std::optional<Container::Frame> frame = demuxer.Read())
    {
        // The time and the zone are set before `change` runs, so it sees the values of the
        // recording and may replace them.
        frame->timeMs += kRecordingBeginMs;
        frame->zoneMinutes = static_cast<int16_t>(zoneMinutes);
        if (change)
        {
            change(*frame);
        }
        write(Container::WritePack(*frame));
    }
}

} // namespace Test
