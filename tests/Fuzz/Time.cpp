// A time text, in each of its readers.

#include "Fuzz.h"

#include "Base/Log.h"
#include "Base/TimeUtil.h"
#include "StreamPlayback/TimeText.h"

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Base::TimeUtil;
    const std::string text(data, data + size);

    std::string zone;
    const int form = GetTimeType(text, zone);
    Require(form >= kBasic && form <= kExtended, "every text has a form that can be written");
    // A text that gives a negative time is left out. Otherwise the time is written in the text's
    // own zone and read back, and must be unchanged.
    if (const int64_t time = ISOTimeToTimeT(text); time >= 0)
    {
        Require(ISOTimeToTimeT(TimeTtoDeviceISOTime(StringToTime(text)->zone, time)) == time,
                "a time goes there and back");
    }
    String2UTC(text);
    ZoneToMinutes(text);

    // The answers are dropped, as these readers need only return, whatever bytes the text holds.
    DVRTime2TimeT(PlaybackLogical::ReadTimeRecord(text));
    PlaybackLogical::ReadTimeText(text);
    PlaybackLogical::GetUtcDiff(text);
    PlaybackLogical::IsExtractionTime(text.c_str());
    Base::UrlForLog(text);
    return 0;
}
