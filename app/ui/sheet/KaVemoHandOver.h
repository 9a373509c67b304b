#pragma once
// The two things a measuring window takes while it is active and gives back when it goes: the instrument's
// measurement receiver and the IPC endpoint's received-coordinate Link, each through a token of an override
// stack, so that windows may go in any order.

#include "app/ui/sheet/KaOverrideStack.h"
#include "core/objects/Link.h"
#include "platform/Windows.h"

class CKaVemoIpc;
class KaTheodolit;

using KaReceiverToken = KaOverrideStack<kaplat::WindowHandle>::Token;
using KaCoordLinkToken = KaOverrideStack<Link>::Token;

// Makes window the instrument's receiver until the token goes.
KaReceiverToken TakeReceiver(KaTheodolit& instrument, kaplat::WindowHandle window);
// Binds link to the points received from the CAD plug-in until the token goes.
KaCoordLinkToken TakeRcvCoordLink(CKaVemoIpc& ipc, const Link& link);
