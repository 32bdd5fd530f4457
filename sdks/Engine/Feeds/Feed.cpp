#include "Engine/Feeds/Feed.h"

#include "Container/PackWriter.h"

namespace Engine
{

Event MakeEvent(EventKind kind, const Container::Frame& frame)
{
    return {.kind = kind, .bytes = Container::WritePack(frame), .frame = frame};
}

Event MakeEvent(EventKind kind, const Container::Head& head)
{
    const Container::HeadBytes bytes = Container::WriteHead(head);
    return {.kind = kind, .bytes = {bytes.begin(), bytes.end()}};
}

Event MakeBroken(const Status& failure)
{
    return {.kind = EventKind::Broken, .failure = failure};
}

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace Engine
