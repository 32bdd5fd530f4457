/**
 * What the headers of the source SDKs share. Each of them is all that somebody needs to put another library in the
 * place of ours.
 */
#pragma once

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define QV_SDK_API extern "C" __attribute__((visibility("default")))
#else
#define QV_SDK_API __attribute__((visibility("default")))
#endif

#define QV_SDK_CHECK_SIZE(record, size) static_assert(sizeof(record) == (size), "the size of " #record)
#define QV_SDK_CHECK_OFFSET(record, field, offset) \
    static_assert(offsetof(record, field) == (offset), "the offset of " #record "." #field)
