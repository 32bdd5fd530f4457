#pragma once

#include <string>

namespace FRAMIX
{

/// What a snapshot saves, and where.
struct SnapshotParam
{
    std::string folder;
    std::string areaName;
    std::string pictureName;
    int saveType = 0; ///< A `QVSnapSaveType`.
    int mode = 0;     ///< A `QVSnapMode`.
    int times = 0;
    int intervalMs = 0;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool smallEagleEye = false; ///< Changes nothing.
    bool fishEye = false;       ///< Saves the view of `fishEyePort` instead of the picture.
    int fishEyePort = -1;

    /// Whether the mode is known, and a series has a count and an interval that will do.
    bool HasValidMode() const;
    /// Whether the names can do no more than name a file in the folder.
    bool HasPlainNames() const;
};

} // namespace FRAMIX
