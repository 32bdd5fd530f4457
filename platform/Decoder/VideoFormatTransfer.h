#pragma once

#include "Decoder/File/ClipCipher.h"

#include <string>

namespace FRAMIX
{

/// Turns a finished clip into another form.
class CVideoFormatTransfer
{
public:
    /// Encrypts the file as docs/encrypted-clips.md describes. This is the only mode.
    static constexpr int kModeEncrypt = 2;

    /// Writes the new form of `source` to `target`, which may be the same file. `target` is replaced only by a complete
    /// file. Takes as long as reading and writing the file does. Answers 0 or the code.
    [[nodiscard]] int Translate(const std::string& source, const std::string& target, int mode, const std::string& key);
    /// Encrypts as `Translate` does, with the key of a clip whose files share it, which spares each file its cost.
    [[nodiscard]] int Encrypt(const std::string& source, const std::string& target, const CClipKey& clipKey);
};

} // namespace FRAMIX
