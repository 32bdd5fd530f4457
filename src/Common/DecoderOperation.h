#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace FRAMIX
{
class CPlayStream;
}

/// One call of the decoder, which the layers between an export and the decoder hand on as it stands, each with its
/// own checks and log lines. `name` is what those lines call it; `call` answers whether the decoder did it.
struct DecoderOperation
{
    const char* name;
    std::function<bool(FRAMIX::CPlayStream&)> call;
};

/// The decoder's `method` with `arguments`, which must outlive the operation.
template <typename Method, typename... Arguments>
DecoderOperation OperationOf(const char* name, Method method, Arguments&... arguments)
{
    // A code would read the other way round as a bool.
    static_assert(std::is_same_v<std::invoke_result_t<Method, FRAMIX::CPlayStream&, Arguments&...>, bool>,
                  "the method answers whether it was done");
    return {name, [method, &arguments...](FRAMIX::CPlayStream& decoder) -> bool {
                return std::invoke(method, decoder, arguments...);
            }};
}
