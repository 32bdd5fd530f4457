#pragma once

#include <json/value.h>

namespace LQM_PROCESS
{

/// Calls `visit` with each object in the array `parent[key]`. A missing array is added as null, as servers expect it.
template <typename Visit>
void ForEachObject(Json::Value& parent, const char* key, Visit visit)
{
    if (!parent.isObject() || !parent[key].isArray())
    {
        return;
    }
    for (Json::Value& element : parent[key])
    {
        if (element.isObject())
        {
            visit(element);
        }
    }
}

/// The same for each object in the "values" of each object in "data", which is how the decoder nests its figures.
template <typename Visit>
void ForEachDataValue(Json::Value& root, Visit visit)
{
    ForEachObject(root, "data", [&](Json::Value& data) { ForEachObject(data, "values", visit); });
}

} // namespace LQM_PROCESS
