#pragma once

#include <json/value.h>

#include <optional>
#include <string>
#include <string_view>

/// JSON from outside, read without exceptions: a value of the wrong type counts as absent.
namespace Base
{

/// Strict JSON: no comments, one root that is an object or an array, and nothing after it but white space. Nothing
/// when the text is not that.
std::optional<Json::Value> ParseJson(std::string_view text);

/// One line with the members in byte order, and a final line feed.
std::string WriteCompactJson(const Json::Value& value);
std::string WriteStyledJson(const Json::Value& value);

/// The null value when `object` is no object or lacks the member.
const Json::Value& JsonMember(const Json::Value& object, std::string_view key);
/// The null value when `array` is no array or is too short.
const Json::Value& JsonElement(const Json::Value& array, unsigned index);

std::optional<int> JsonInt(const Json::Value& object, std::string_view key);
std::optional<int64_t> JsonInt64(const Json::Value& object, std::string_view key);
std::optional<double> JsonNumber(const Json::Value& object, std::string_view key);
std::optional<bool> JsonBool(const Json::Value& object, std::string_view key);
std::optional<std::string> JsonText(const Json::Value& object, std::string_view key);

} // namespace Base
