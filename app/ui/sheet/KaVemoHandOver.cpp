/*
 * Packs the calls that set a receiver or a coordinate Link as setters for an override stack, keyed
 * by the instrument's or endpoint's address.
 */
#include "app/ui/sheet/KaVemoHandOver.h"

#include "app/instrument/KaTheodolit.h"
#include "vemotools/ipc/CKaVemoIpc.h"

KaReceiverToken TakeReceiver(KaTheodolit& instrument, kaplat::WindowHandle window)
{
    // The setter holds the instrument by reference, so the instrument must outlive the token.
    return KaOverrideStack<kaplat::WindowHandle>::Take(
        &instrument, [&instrument](const kaplat::WindowHandle& h) { return instrument.SetReceiver(h); }, window);
}

KaCoordLinkToken TakeRcvCoordLink(CKaVemoIpc& ipc, const Link& link)
{
    return KaOverrideStack<Link>::Take(
        &ipc, [&ipc](const Link& l) { return ipc.SetRcvCoordLink(l); }, link);
}
