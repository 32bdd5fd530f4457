/*
 * Pins down the numbers that the error conversions give, for codes they know and for codes they do
 * not.
 */
#include "Common/ErrorCodes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace
{

void ExpectTranslations(auto translate, std::initializer_list<std::pair<int, int>> cases)
{
    for (const auto& [code, result] : cases)
    {
        // The code is added to the message, since the line alone does not tell which pair of the
        // list failed.
        EXPECT_EQ(translate(code), result) << "for " << code;
    }
}

TEST(ErrorCodes, AreComposedOnce)
{
    EXPECT_EQ(MakeErrorCode(QV_MODULE_DECODER, 5), 0x0E480005);
    // A code that is already composed passes through unchanged.
    EXPECT_EQ(MakeErrorCode(QV_MODULE_DECODER, QV_ERR_PARAMS), QV_ERR_PARAMS);
    // The number is added to the base of the module and not merged bit by bit, so -1 borrows from
    // it: 0x0E480000 - 1.
    EXPECT_EQ(MakeErrorCode(QV_MODULE_DECODER, -1), 0x0E47FFFF);
    EXPECT_EQ(MakeErrorCode(QV_MODULE_PLUGIN, 0), 0x0E410000);
}

TEST(ErrorCodes, KeepKnownNumbersAndCatchTheRest)
{
    ExpectTranslations(ConvertVantorError,
                       {{43, 0x0E46002B}, {2273, 0x0E4608E1}, {0, 0x0E46015D}, {44, 0x0E46015D}, {-1, 0x0E46015D}});
    ExpectTranslations(ConvertKCVError, {{17054, 0x0E41429E}, {28100, 0x0E416DC4}, {17055, 0x0E41464F}});
    ExpectTranslations(ConvertMultiCastError, {{1001, 0x0E4703E9}, {1019, 0x0E4703FB}, {1020, 0x0E47270F}});
    ExpectTranslations(ConvertRivletError, {{68, 0x0E4A0044}, {-4, 0x0E49FFFC}, {0, 0x0E4A270F}, {-5, 0x0E4A270F}});
    ExpectTranslations(ConvertCurlError, {{22, 0x0E4B0016}, {96, 0x0E4B0061}});
    ExpectTranslations(MapSystemErrorCode, {{17, 0x0E420011}, {18, 0x0E420063}});
}

TEST(ErrorCodes, OfKwomoLoseTheirLayer)
{
    // The hundred thousands are taken off: 310004 and 510004 both become 10004, while 60047 has
    // none and stays. 510002 is an exception with a code of its own, and 2000 is unknown.
    ExpectTranslations(ConvertKwomoError, {{60047, 0x0E490000 + 60047},
                                           {100028, 0x0E490000 + 28},
                                           {310004, 0x0E490000 + 10004},
                                           {510004, 0x0E490000 + 10004},
                                           {550018, 0x0E490000 + 50018},
                                           {510002, 0x0E490FA0},
                                           {2000, 0x0E49270F}});
}

} // namespace
