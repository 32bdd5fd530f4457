#pragma once

#include "Base/MessageLoop.h"
#include "Common/Guarded.h"
#include "InstantReplay/Clip.h"
#include "InstantReplay/ClipFile.h"
#include "InstantReplay/FileNames.h"
#include "InstantReplay/Mp4Converter.h"
#include "InstantReplay/PacketReader.h"

#include <memory>
#include <optional>

namespace InstantReplay
{

/// A clip that goes to files, in the received format or as MP4. With a key, each file is sealed as it is written
/// (CClipFile). Each full file is sealed to its end, flushed and closed on a thread of the clip's own, so that the
/// stream never waits for that; the files share the costly part of their key, which that thread makes once, as the clip
/// begins. Any failure ends the clip, and keeps what it has; so does a file that loses its name, as it does when its
/// folder is removed.
class CFileClip final : public CClip
{
public:
    /// `lastPath` is kept at the file that was begun first, or finished last.
    CFileClip(std::function<void()> onEnd, ClipsParam request, bool convertToMp4, Guarded<std::string>& lastPath,
              const LogContext& log);

    /// A file that cannot be created answers the system's error number.
    [[nodiscard]] int Begin(const StreamHeads& heads) override;
    void Write(ByteView bytes) override;
    /// Returns when every file is complete.
    void Finish(size_t unshown) override;

private:
    void MakeSealingKey();
    [[nodiscard]] int CreateClipFile(std::string path);
    void ClipsStream(ByteView bytes);
    void Append(ByteView bytes);
    void LookForKeyFrame(ByteView block);
    void BeginNextFile();
    void CutOff(size_t unshown);
    void HandOverFile();
    void CompleteFile(CClipFile& file, const std::string& path);
    [[nodiscard]] bool KeepsItsName(const CClipFile& file);
    void ForgetPath(const std::string& path);
    void Fail(int code, const char* what);

    const ClipsParam m_ClipsParam;
    Guarded<std::string>& m_strLastClipPath;
    std::string m_strPathBefore;       ///< The last path when the clip began.
    std::string m_strLastFinishedPath; ///< Of this clip; only the thread that finishes files uses it.
    const LogContext& m_log;
    StreamHeads m_heads;
    CFileNames m_names;

    std::shared_ptr<CSealingKey> m_pSealingKey; ///< With a key only.
    CClipFile m_clipFile;
    std::string m_strClipFilePath;
    size_t m_uClipWritten = 0;
    int64_t m_tNameCheckedMs = 0;
    size_t m_uFirstFrameSize = 1; ///< What no cut may reach into, after the head. Known from a roll-over on.

    std::optional<CMp4Converter> m_converter;
    CPacketReader m_keyFrameSearch; ///< Open from the size limit until the next file begins.
    Base::CMessageLoopBase m_completions{"qv-clip-file"};
};

} // namespace InstantReplay
