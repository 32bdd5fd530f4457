#pragma once

namespace Base
{

/// One lazily made object for each class. It is never destroyed: a host may exit while our threads still use it.
template <typename T>
struct singleton
{
    static T& instance()
    {
        static T* const object = new T();
        return *object;
    }
};

} // namespace Base
