#include "Base/Error.h"

namespace Base::Error
{
namespace
{

thread_local ErrorCode t_lastError;

} // namespace

void SetLastError(ErrorCode error)
{
    t_lastError = std::move(error);
}

ErrorCode GetLastError()
{
    return t_lastError;
}

} // namespace Base::Error
