// The effects that only a stream has.

#include "Decoder/PlayStream.h"

namespace FRAMIX
{

bool CPlayStream::SetSmallEagleEyeMode(int /*mode*/)
{
    return Refuse(kErrorNotSupported);
}

int CPlayStream::SetSmallEagleEyeRotate(const SRTRANSFERPARAM& /*param*/)
{
    Refuse(kErrorNotSupported);
    return kErrorNotSupported;
}

} // namespace FRAMIX
