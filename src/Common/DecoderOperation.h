#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace FRAMIX
{
class CPlayBase;
class CPlayStream;
} // namespace FRAMIX

/// One call of a decoder, which the layers between an export and the decoder hand on as it stands, each with its own
/// checks and log lines. `name` is what those lines call it; `call` answers whether the decoder did it.
template <typename Decoder>
struct OperationOn
{
    const char* name;
    std::function<bool(Decoder&)> call;
};

/// A call that only a stream's decoder has.
using DecoderOperation = OperationOn<FRAMIX::CPlayStream>;
/// A call that whatever shows the picture has, a stream's decoder or a file's player.
using DisplayOperation = OperationOn<FRAMIX::CPlayBase>;

namespace DecoderOperationDetail
{

/// The class whose method a member pointer names.
template <typename Method>
struct ClassOf;
template <typename Result, typename Class, typename... Parameters>
struct ClassOf<Result (Class::*)(Parameters...)>
{
    using Type = Class;
};
template <typename Result, typename Class, typename... Parameters>
struct ClassOf<Result (Class::*)(Parameters...) const>
{
    using Type = Class;
};

inline bool IsDone(bool answer)
{
    return answer;
}

/// A method that answers a code leaves it for the decoder's `GetLastError` too.
inline bool IsDone(int code)
{
    return code == 0;
}

} // namespace DecoderOperationDetail

/// The decoder's `method` with `arguments`, which must outlive the operation. It is an operation on the class that
/// declares the method.
template <typename Method, typename... Arguments>
auto OperationOf(const char* name, Method method, Arguments&... arguments)
{
    using Decoder = typename DecoderOperationDetail::ClassOf<Method>::Type;
    using Result = std::invoke_result_t<Method, Decoder&, Arguments&...>;
    // An int is 0 or the code, as the decoder answers one; any other answer could read the other way round.
    static_assert(std::is_same_v<Result, bool> || std::is_same_v<Result, int>,
                  "the method answers whether it was done, or 0 or the code");
    return OperationOn<Decoder>{name, [method, &arguments...](Decoder& decoder) -> bool {
                                    return DecoderOperationDetail::IsDone(std::invoke(method, decoder, arguments...));
                                }};
}
