#pragma once

#include "Common/SdkLibrary.h"

/// The functions of the libraries that are loaded at run time. A caller tests an entry before it calls it:
///
///     if (SdkEntryPoints::Vantor.LNK_DEV_Init) { SdkEntryPoints::Vantor.LNK_DEV_Init(); }
namespace SdkEntryPoints
{

struct KlsEntries : CSdkLibrary
{};
inline KlsEntries Kls;

struct VantorEntries : CSdkLibrary
{};
inline VantorEntries Vantor;

struct DahuaEntries : CSdkLibrary
{};
inline DahuaEntries Dahua;

struct KasmorphEntries : CSdkLibrary
{};
inline KasmorphEntries Kasmorph;

struct RivletEntries : CSdkLibrary
{};
inline RivletEntries Rivlet;

struct KwomoEntries : CSdkLibrary
{};
inline KwomoEntries Kwomo;

struct KcvEntries : CSdkLibrary
{};
inline KcvEntries Kcv;

struct GrexaEntries : CSdkLibrary
{};
inline GrexaEntries Grexa;

struct PxgEntries : CSdkLibrary
{};
inline PxgEntries Pxg;

struct MqcEntries : CSdkLibrary
{};
inline MqcEntries Mqc;

} // namespace SdkEntryPoints
