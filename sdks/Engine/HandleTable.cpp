#include "Engine/HandleTable.h"

#include "Engine/TestRig.h"

namespace Engine
{

int32_t NewHandle()
{
    static std::atomic<int32_t> last = 0;
    return ++last;
}

void CountHandles(int change)
{
    CTestRig::Get().CountHandles(change);
}

} // namespace Engine
