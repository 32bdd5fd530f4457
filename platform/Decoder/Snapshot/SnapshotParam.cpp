/*
 * Checks the mode and the names of a snapshot request, without changing it or touching the disk.
 */
#include "Decoder/Snapshot/SnapshotParam.h"

#include "quorvid/effect_types.h"

#include <string_view>

namespace FRAMIX
{

bool SnapshotParam::HasValidMode() const
{
    switch (mode)
    {
    case QV_SNAP_SERIES:
        return times >= 1 && intervalMs >= QV_SNAP_INTERVAL_MIN;
    case QV_SNAP_SUCCESSIVE:
        return times >= 1;
    default:
        return mode == QV_SNAP_ONE || mode == QV_SNAP_RECTANGLE;
    }
}

bool SnapshotParam::HasPlainNames() const
{
    using namespace std::string_view_literals;
    // The literal is a string_view because a plain C string would end at the NUL and leave it out
    // of the search.
    return (areaName + pictureName).find_first_of("/\0"sv) == std::string::npos &&
           folder.find('\0') == std::string::npos;
}

} // namespace FRAMIX
