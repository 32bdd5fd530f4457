// What a recorded source answers to the operations that it lacks.

#include "StreamPlayback/TakeStreamBaseImpl.h"

#include "Base/Error.h"

namespace PlaybackLogical
{

using enum RefusedAsNoStream;

// Hands the code back after storing it, so that an operation can set the last error and leave in
// one statement.
int CTakeStreamBaseImpl::Fail(int code)
{
    Base::Error::SetLastError(code);
    return code;
}

// Chooses between two codes, logs the refusal and leaves the code as the last error. The argument
// `from` is the lowest m_eRefusals at which the operation blames a missing stream. The comparison
// is >=, so the order of the enumerators matters.
int CTakeStreamBaseImpl::Refuse(const char* operation, RefusedAsNoStream from) const
{
    // "Not open" takes both a high enough level and an invalid handle. With a valid handle the
    // answer is "unsupported" at whatever level.
    const int code = m_eRefusals >= from && !IsStreamHandleValid() ? QV_ERR_STREAM_NOT_OPEN : QV_ERR_UNSUPPORTED;
    LOG_WARN(m_stLogContext, code, "[iHandle=%d] %s is unsupport.", m_stLogContext.Handle(), operation);
    return Fail(code);
}

// The one operation here that reports success: it changes nothing, logs nothing and leaves the
// last error alone.
int CTakeStreamBaseImpl::SetTakeStreamSpeed(int /*speed*/, bool /*sync*/)
{
    return QV_OK;
}

bool CTakeStreamBaseImpl::PauseTakeStream(bool /*pause*/, bool /*sync*/)
{
    // Refuse gives one of two error codes, so this is false and the reason is in the last error.
    // __func__ has to be taken here, since inside Refuse it would name Refuse.
    return Refuse(__func__, Everything) == QV_OK;
}

int CTakeStreamBaseImpl::GetTakeStreamPos()
{
    // The value is an error code and not a position, so a caller has to compare it before
    // calculating with it.
    return Refuse(__func__, Everything);
}

bool CTakeStreamBaseImpl::SetDownloadStreamSpeed(std::uint32_t /*speed*/)
{
    return Refuse(__func__, PicturesAndModeChange) == QV_OK;
}

int CTakeStreamBaseImpl::SetExtractFrame(int /*extractFrame*/, const char* /*time*/, int /*extractType*/)
{
    return Refuse(__func__, Everything);
}

int CTakeStreamBaseImpl::SeekByTime(const QVTime* /*begin*/, const QVTime* /*end*/)
{
    return Refuse(__func__, Everything);
}

int CTakeStreamBaseImpl::SeekByTimeV20(const char* /*begin*/, const char* /*end*/)
{
    return Refuse(__func__, Everything);
}

int CTakeStreamBaseImpl::SeekReverseByTime(const QVTime* /*begin*/, const QVTime* /*end*/)
{
    return Refuse(__func__, Everything);
}

int CTakeStreamBaseImpl::SeekReverseByTimeV20(const char* /*begin*/, const char* /*end*/)
{
    return Refuse(__func__, Everything);
}

int CTakeStreamBaseImpl::ChangeMode(ChangeParam& /*change*/)
{
    return Refuse(__func__, PicturesAndModeChange);
}

int CTakeStreamBaseImpl::StartPicture(std::int64_t /*loginId*/, const StartPictureParam& /*request*/,
                                      const std::string& /*userName*/, const std::string& /*password*/)
{
    return Refuse(__func__, PicturesAndModeChange);
}

int CTakeStreamBaseImpl::StopPicture(int /*dataType*/)
{
    return Refuse(__func__, PicturesAndModeChange);
}

int CTakeStreamBaseImpl::GetPictureData(const GetPictureParam& /*request*/, char* /*buffer*/,
                                        std::uint32_t /*bufferSize*/, std::uint32_t* /*dataSize*/)
{
    // Neither the buffer nor the data size is written, so the result has to be looked at before
    // them.
    return Refuse(__func__, PicturesAndModeChange);
}

int CTakeStreamBaseImpl::GetPictureDataV20(const GetPictureParamV20& /*request*/, char* /*buffer*/,
                                           std::uint32_t /*bufferSize*/, std::uint32_t* /*dataSize*/, int /*type*/)
{
    return Refuse(__func__, PicturesAndModeChange);
}

int CTakeStreamBaseImpl::StopLastGetPictureData(bool /*pictureMode*/, const std::string& /*time*/)
{
    return Refuse(__func__, PicturesAndModeChange);
}

} // namespace PlaybackLogical
