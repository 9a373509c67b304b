/*
 * Static page-order tables for Next and Back: both look only at the given page and mode, and
 * answer StayOnPage where no move exists.
 */
#include "app/ui/wizard/KaStpWizardState.h"

int KaStpWizardState::NextPage(int page, int mode)
{
    switch (page) {
    case PageLocalSys:
        return PageDefine;
    case PageSelect:
        return mode == ModeKnownPoint ? PageDefine : PageLocalSys;
    case PageDefine:
        if (mode == ModeOriginAtStation)
            return PageXAxis;
        if (mode == ModeFreeXAxis)
            return PageXAxisFree;
        return StayOnPage;
    default:
        return StayOnPage;
    }
}

int KaStpWizardState::BackPage(int page, int mode)
{
    switch (page) {
    case PageDefine:
        // Mirrors NextPage: a known point skips the local system page in both directions.
        return mode == ModeKnownPoint ? PageSelect : PageLocalSys;
    case PageXAxis:
    case PageXAxisFree:
        return PageDefine;
    default:
        return StayOnPage;
    }
}
