/*
 * Registers three window messages during static initialization and hands out their ids through
 * getters. Before that initialization has run the getters return 0, so static initializers of
 * other source files must not rely on them.
 */
#include "app/ui/text/KaVemoMessages.h"

#include "platform/RegisteredMessages.h"

namespace {

// Registered when the program starts, in this order.
const std::uint32_t g_pointAppToSema = kaplat::RegisteredMessages::Register("WM_POINT_APP_TO_SEMA");
const std::uint32_t g_vemoOnlineIdent = kaplat::RegisteredMessages::Register("WM_VEMOONLINE_IDENT");
const std::uint32_t g_vemoOnlineSendPointFile = kaplat::RegisteredMessages::Register("WM_VEMOONLINE_SENDPOINTFILE");

} // namespace

std::uint32_t WmPointAppToSema()
{
    return g_pointAppToSema;
}

std::uint32_t WmVemoOnlineIdent()
{
    return g_vemoOnlineIdent;
}

std::uint32_t WmVemoOnlineSendPointFile()
{
    return g_vemoOnlineSendPointFile;
}
