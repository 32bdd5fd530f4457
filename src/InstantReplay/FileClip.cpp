#include "InstantReplay/FileClip.h"

#include "Base/StringUtil.h"
#include "Common/ErrorCodes.h"
#include "Runtime/Clock.h"

#include <algorithm>
#include <cerrno>

namespace InstantReplay
{
namespace
{

constexpr size_t kMaxPathCharacters = 256;

/// How often a file is seen to still have its name. A folder that is removed takes the name along, and the writes go on
/// succeeding, into a file that nobody can find.
constexpr int64_t kNameCheckPeriodMs = 500;

} // namespace

CFileClip::CFileClip(std::function<void()> onEnd, ClipsParam request, bool convertToMp4, Guarded<std::string>& lastPath,
                     const LogContext& log)
    : CClip(std::move(onEnd)), m_ClipsParam(std::move(request)), m_strLastClipPath(lastPath), m_log(log),
      m_names(m_ClipsParam)
{
    if (convertToMp4)
    {
        m_converter.emplace(log);
    }
    if (!m_ClipsParam.strEncryptKey.empty())
    {
        m_pSealingKey = std::make_shared<CSealingKey>(m_ClipsParam.strEncryptKey);
    }
}

int CFileClip::Begin(const StreamHeads& heads)
{
    m_heads = heads;
    m_strPathBefore = m_strLastClipPath.Load();
    const std::string path = m_names.NextPath();
    if (Base::StringUtil::CountCharacters(path) > kMaxPathCharacters)
    {
        LOG_WARN(m_log, QV_ERR_CLIP_PATH_LONG, "[iHandle=%d] strFilePath.size > 256.", m_log.Handle());
        return QV_ERR_CLIP_PATH_LONG;
    }
    const int folderError = XRT_CreateFolders(m_names.Folder());
    if (const int error = folderError != 0 ? folderError : CreateClipFile(path))
    {
        LOG_WARN(m_log, error, "[ihandle=%d] _wfopen failed!", m_log.Handle());
        return error;
    }
    LOG_INFO(m_log, "[ihandle=%d] _wfopen Succeed.", m_log.Handle());

    if (!m_converter)
    {
        Append(m_heads.received);
    }
    else if (const int result = m_converter->Start(m_heads, [this](ByteView bytes) { ClipsStream(bytes); }))
    {
        // The failure answered is the converter's; a part that cannot be removed stays behind.
        static_cast<void>(XRT_DeleteFile(m_strClipFilePath));
        return result;
    }
    // Only now, so that a refused clip leaves the path of the last file that exists.
    m_strLastClipPath.Store(m_strClipFilePath);
    MakeSealingKey();
    return QV_OK;
}

/// The files share the key, which is made off the stream. Until it is, what they hold stays in memory; where the thread
/// cannot make it, the first file that is finished does.
void CFileClip::MakeSealingKey()
{
    if (m_pSealingKey && m_completions.Start())
    {
        static_cast<void>(m_completions.PostTask([key = m_pSealingKey] { key->Make(); }));
    }
}

/// Takes the next name while one is taken.
int CFileClip::CreateClipFile(std::string path)
{
    int error = 0;
    while ((error = m_clipFile.CreateNew(path, m_pSealingKey)) == EEXIST)
    {
        path = m_names.NextPath();
    }
    m_strClipFilePath = std::move(path);
    m_uClipWritten = 0;
    return error;
}

void CFileClip::Write(ByteView bytes)
{
    if (!HasEnded())
    {
        m_converter ? m_converter->InputData(bytes) : ClipsStream(bytes);
    }
}

void CFileClip::ClipsStream(ByteView bytes)
{
    const auto maxSize = static_cast<size_t>(m_ClipsParam.iMaxSize);
    const size_t room = maxSize - std::min(m_uClipWritten, maxSize);
    if (bytes.size() < room)
    {
        Append(bytes);
    }
    else if (m_ClipsParam.iSaveMode == SaveMode::Stop)
    {
        Append(bytes.first(room));
        End(ClipEnd::Full);
    }
    else
    {
        Append(bytes);
        if (!m_converter && !HasEnded()) // An MP4 file cannot be continued in another.
        {
            LookForKeyFrame(bytes);
        }
    }
}

void CFileClip::Append(ByteView bytes)
{
    if (HasEnded())
    {
        return;
    }
    if (const int error = m_clipFile.Write(bytes.data(), bytes.size()))
    {
        Fail(MapSystemErrorCode(error), "fwrite failed!");
    }
    else if (const int64_t now = XRT_GetTimeTick64(); now - m_tNameCheckedMs >= kNameCheckPeriodMs)
    {
        m_tNameCheckedMs = now;
        static_cast<void>(KeepsItsName(m_clipFile)); // A failure ends the clip.
    }
    m_uClipWritten += bytes.size();
}

/// The next file begins with a key frame, so that it plays alone. The full one has the block that holds it, too.
void CFileClip::LookForKeyFrame(ByteView block)
{
    if (!m_keyFrameSearch.IsOpen())
    {
        // A reader that cannot open refuses the input below, which says so.
        static_cast<void>(m_keyFrameSearch.Open(m_heads.MediaOrNull()));
    }
    if (const int result = m_keyFrameSearch.InputData(block); result != QV_OK)
    {
        LOG_WARN(m_log, result, "[ihandle=%d] ZVXANA_InputData failed.", m_log.Handle());
        m_keyFrameSearch.Close();
        BeginNextFile();
        return;
    }

    std::optional<Packet> packet = m_keyFrameSearch.Next();
    while (packet && !packet->isKey)
    {
        packet = m_keyFrameSearch.Next();
    }
    if (!packet)
    {
        return;
    }
    BeginNextFile();
    m_uFirstFrameSize = packet->bytes.size();
    for (; packet; packet = m_keyFrameSearch.Next())
    {
        Append(packet->bytes);
    }
    const int result = m_keyFrameSearch.GetRemainData([this](ByteView bytes) {
        Append(bytes);
        return QV_OK;
    });
    if (result != QV_OK)
    {
        Fail(result, "ZVXANA_GetRemainData failed.");
    }
    m_keyFrameSearch.Close();
}

void CFileClip::BeginNextFile()
{
    HandOverFile();
    if (const int error = CreateClipFile(m_names.NextPath()))
    {
        Fail(error, "_wfopen failed!");
    }
    Append(m_heads.received);
}

void CFileClip::Finish(size_t unshown)
{
    if (m_converter && m_converter->Stop() != QV_OK)
    {
        End(ClipEnd::Failed);
    }
    if (!m_converter && !HasEnded())
    {
        CutOff(unshown);
    }
    if (m_clipFile.IsOpen())
    {
        HandOverFile();
    }
    m_completions.Stop();
}

/// Lets the file end with the picture on the screen. One that has only just begun stays whole, so that it plays.
void CFileClip::CutOff(size_t unshown)
{
    LOG_INFO(m_log, "sourceBuffer:%zu", unshown);
    if (unshown == 0 || m_heads.received.size() + m_uFirstFrameSize + unshown > m_uClipWritten)
    {
        return;
    }
    if (const int error = m_clipFile.Resize(m_uClipWritten - unshown))
    {
        LOG_WARN(m_log, MapSystemErrorCode(error), "_chsize failed");
    }
}

void CFileClip::HandOverFile()
{
    const auto complete = [this, file = std::make_shared<CClipFile>(std::move(m_clipFile)), path = m_strClipFilePath] {
        CompleteFile(*file, path);
    };
    if (!m_completions.Start() || !m_completions.PostTask(complete))
    {
        complete();
    }
}

void CFileClip::CompleteFile(CClipFile& file, const std::string& path)
{
    bool complete = KeepsItsName(file);
    for (const int error : {file.Sync(), file.Close()})
    {
        if (error != 0)
        {
            Fail(MapSystemErrorCode(error), "fclose failed!");
            complete = false;
        }
    }
    // The folder may go while the file is finished; a removal after that is the host's own.
    if (complete && !XRT_FileExists(path))
    {
        Fail(MapSystemErrorCode(ENOENT), "The clip's file has been removed.");
        complete = false;
    }
    if (!complete)
    {
        ForgetPath(path);
        return;
    }
    m_strLastFinishedPath = path;
    m_strLastClipPath.Store(path);
}

/// Ends the clip if the file has lost its name.
bool CFileClip::KeepsItsName(const CClipFile& file)
{
    if (file.HasName())
    {
        return true;
    }
    Fail(MapSystemErrorCode(ENOENT), "The clip's file has been removed.");
    return false;
}

/// The last path names a finished file that exists: the last of this clip that was finished, or the one from before
/// the clip.
void CFileClip::ForgetPath(const std::string& path)
{
    const std::string last = m_strLastClipPath.Load();
    if (last != path && XRT_FileExists(last))
    {
        return;
    }
    for (const std::string* finished : {&m_strLastFinishedPath, &m_strPathBefore})
    {
        if (!finished->empty() && XRT_FileExists(*finished))
        {
            m_strLastClipPath.Store(*finished);
            return;
        }
    }
    m_strLastClipPath.Store(std::string());
}

void CFileClip::Fail(int code, const char* what)
{
    LOG_WARN(m_log, code, "[ihandle=%d] %s", m_log.Handle(), what);
    End(ClipEnd::Failed);
}

} // namespace InstantReplay
