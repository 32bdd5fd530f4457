#pragma once

#include "quorvid/types.h"

// What a request record holds where nobody has filled it. Every field that is not named is zero.

inline constexpr QVRealStreamParam kDefaultRealStreamParam{.LoginID = -1};

inline constexpr QVBackStreamParam kDefaultBackStreamParam{.iUrlLen = -1,
                                                           .iFileSize = -1,
                                                           .LoginID = -1,
                                                           .noChannel = UINT32_MAX,
                                                           .IsClearDecoderBuffer = 1,
                                                           .IsCheckDecoderFinish = 1};

inline constexpr QVStreamParam kDefaultStreamParam{.iUrlLen = -1, .iFileSize = -1, .LoginID = -1};

inline constexpr QVBackCloudParam kDefaultBackCloudParam{.iLen = -1, .iDStreamType = QV_PLAY_MODE_FORWARD};

inline constexpr KwomoRecordInfo kDefaultKwomoRecordInfo{.iRecType = 1};

inline constexpr KwomoPlayBackParam kDefaultKwomoPlayBackParam{
    .IsClearDecoderBuffer = 1, .IsCheckDecoderFinish = 1, .stRecordInfo = kDefaultKwomoRecordInfo, .iReserved = -1};

inline constexpr ChangeParam kDefaultChangeParam{.iMode = -1, .iDropI = -1, .iSpeed = -1};
