#pragma once

#include "Decoder/Picture.h"

#include <string>

namespace FRAMIX
{

/// Writes the picture as a new file of a `QVSnapSaveType`, whose path is `stem` and the type's extension, with a number
/// between them if that is taken. Answers 0 and the path, or an `ErrorCode` and leaves no file.
[[nodiscard]] int SaveImage(const Picture& picture, int saveType, const std::string& stem, std::string& path);

} // namespace FRAMIX
