/*
 * Translates the error numbers of several libraries into result codes. Most tables hold ranges,
 * which Translate searches: a number within one is composed with its module, and any other gives
 * the catch-all. Kwomo's numbers are too large for that, so they are looked up one by one and lose
 * their leading layer digit. The tables are constant, so an answer depends on the argument alone.
 */
#include "Common/ErrorCodes.h"

#include <algorithm>
#include <span>

namespace
{

/// The codes from `first` to `last`, or a single one.
struct CodeRange
{
    int first;
    // A lone number makes a range of one: {74} runs from 74 to 74.
    int last = first;
};

constexpr CodeRange kVantorCodes[] = {{1, 43},  {46, 50},     {52, 63},   {69, 71},     {74},
                                      {76, 78}, {349, 351},   {800, 801}, {1203, 1205}, {1208, 1210},
                                      {1218},   {1250, 1251}, {2273}};
constexpr CodeRange kKcvCodes[] = {{17001, 17002}, {17005},        {17007},        {17024}, {17026}, {17028},
                                   {17035, 17036}, {17050, 17054}, {17057, 17059}, {17998}, {28100}};
constexpr CodeRange kMultiCastCodes[] = {{1001, 1019}};
constexpr CodeRange kRivletCodes[] = {{-4, -1},     {1, 68},      {4001, 4005}, {8000, 8002},
                                      {8500, 8503}, {8601, 8609}, {9000}};
constexpr CodeRange kCurlCodes[] = {{1, 95}};
constexpr CodeRange kSystemCodes[] = {{1, 17}};

// Must stay in ascending order, because ConvertKwomoError finds a code by binary search.
constexpr int kKwomoCodes[] = {
    1,      2012,   2022,   2027,   2604,   3045,   5547,   60047,  100028, 301014, 301015, 302000, 302003, 302004,
    302007, 302009, 302030, 305002, 310001, 310002, 310004, 310005, 310006, 310007, 310017, 310018, 310019, 320001,
    320007, 320018, 500045, 500410, 502012, 502021, 502027, 503121, 510004, 520034, 520037, 521009, 521209, 525404,
    525406, 525407, 525410, 525411, 525415, 525416, 525452, 525492, 525500, 526520, 550012, 550014, 550015, 550018};

/// Kwomo's codes begin with the number of the layer that failed, for which a result code has no room.
constexpr int kKwomoLayerSize = 100000;

/// Without its layer this code would be taken for 310002, so it has a number of its own.
constexpr int kKwomoRenumberedCode = 510002;
// No listed code ends in 04000, and a new one must not either, or it would share this result code.
constexpr int kKwomoRenumberedAs = 4000;

int Translate(int code, std::span<const CodeRange> known, int module, int catchAll)
{
    // Both ends belong to the range. Among the Vantor codes 43 and 46 are known, while 45 falls
    // between two ranges and gives the catch-all.
    const auto holdsCode = [code](const CodeRange& range) { return code >= range.first && code <= range.last; };
    return std::ranges::any_of(known, holdsCode) ? MakeErrorCode(module, code) : catchAll;
}

} // namespace

int ConvertVantorError(unsigned int code)
{
    // A code too large for an int turns negative here, lies in no range and so gives the
    // catch-all.
    return Translate(static_cast<int>(code), kVantorCodes, QV_MODULE_DEVICE, QV_ERR_DEVICE_OTHER);
}

int ConvertKwomoError(int code)
{
    // This has to come before the search: the list does not hold the code, which would otherwise
    // end as the catch-all.
    if (code == kKwomoRenumberedCode)
    {
        return MakeErrorCode(QV_MODULE_KWOMO, kKwomoRenumberedAs);
    }
    const bool known = std::ranges::binary_search(kKwomoCodes, code);
    // 310004 becomes 10004, and 60047 has no layer and stays whole. A remainder must be below
    // 65536 to keep within its module.
    return known ? MakeErrorCode(QV_MODULE_KWOMO, code % kKwomoLayerSize) : QV_ERR_KWOMO_OTHER;
}

int ConvertKCVError(int code)
{
    return Translate(code, kKcvCodes, QV_MODULE_PLUGIN, QV_ERR_CLOUD_OTHER);
}

int ConvertMultiCastError(int code)
{
    return Translate(code, kMultiCastCodes, QV_MODULE_MULTICAST, QV_ERR_MULTICAST_OTHER);
}

int ConvertRivletError(int code)
{
    return Translate(code, kRivletCodes, QV_MODULE_RIVLET, QV_ERR_RIVLET_OTHER);
}

int ConvertCurlError(int code)
{
    return Translate(code, kCurlCodes, QV_MODULE_TRANSFER, QV_ERR_TRANSFER_OTHER);
}

int MapSystemErrorCode(int code)
{
    return Translate(code, kSystemCodes, QV_MODULE_SYSTEM, QV_ERR_SYSTEM_OTHER);
}
