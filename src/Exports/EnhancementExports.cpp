// The functions of quorvid/enhancement.h.

#include "Exports/CallFrame.h"

using namespace QuorvidPluginManager;

int QV_SetVideoEnhance(int iHandle, int iHanceType, int bEnable)
{
    LOG_INFO("[iHandle=%d, iHanceType=%d, bEnable=%d] QV_SetVideoEnhance is called!", iHandle, iHanceType, bEnable);
    return WithPlayer(iHandle,
                      [&](CPlayerManager& player) { return player.SetVideoEnhance(iHanceType, bEnable != 0); });
}

int QV_SetEnhanceParamConfig(int iHandle, const VIE_MODULE_PARAM* module_param)
{
    if (!module_param)
    {
        LOG_INFO("[iHandle=%d] QV_SetEnhanceParamConfig is called! NULL == module_param.", iHandle);
        return QV_ERR_PARAMS;
    }
    const VIE_MODULE_PARAM& param = *module_param;
    LOG_INFO("[iHandle=%d, moduFlag=%d, brightVal=%d, contrastVal=%d, colorVal=%d, toneScale=%d, toneGain=%d, "
             "toneOffset=%d, toneColor=%d, dehazeLevel=%d, dehazeTrans=%d, dehazeBright=%d, denoiseLevel=%d, "
             "usmAmount=%d, usmRadius=%d, usmThreshold=%d, deblockLevel=%d, lensWarp=%d, lensZoom=%d] "
             "QV_SetEnhanceParamConfig is called!",
             iHandle, param.moduFlag, param.brightVal, param.contrastVal, param.colorVal, param.toneScale,
             param.toneGain, param.toneOffset, param.toneColor, param.dehazeLevel, param.dehazeTrans,
             param.dehazeBright, param.denoiseLevel, param.usmAmount, param.usmRadius, param.usmThreshold,
             param.deblockLevel, param.lensWarp, param.lensZoom);
    return WithPlayer(iHandle, [&](CPlayerManager& player) { return player.SetEnhanceParamConfig(param); });
}
