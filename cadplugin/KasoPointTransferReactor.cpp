/*
 * Holds points back while a host command runs and draws them once it is over. AddPending fills the
 * list of the installed reactor, the host's callbacks empty it, and the static functions reach
 * that reactor through InstalledReactor. With none installed, AddPending returns false and the
 * point is not kept, so the caller has to check the result.
 */
#include "cadplugin/KasoPointTransferReactor.h"

#include "cadhost/AcEditor.h"
#include "cadplugin/KaDrawPointList.h"
#include "cadplugin/KaHostGuard.h"

#include <memory>

namespace {

std::unique_ptr<KasoPointTransferReactor>& InstalledReactor()
{
    static std::unique_ptr<KasoPointTransferReactor> reactor;
    return reactor;
}

} // namespace

void KasoPointTransferReactor::commandEnded(const ACHAR*)
{
    KaHostGuard([this] { DrawPending(); });
}

void KasoPointTransferReactor::commandCancelled(const ACHAR*)
{
    KaHostGuard([this] { DrawPending(); });
}

void KasoPointTransferReactor::commandFailed(const ACHAR*) { m_pending.Destroy(); }

void KasoPointTransferReactor::DrawPending()
{
    // A command during which no point arrived ends here, without a call to the drawing code.
    if (!m_pending.First())
        return;
    // Dropped also when drawing throws, so that they are not drawn again after the next command.
    const KaPointList pending(m_pending);
    m_pending.Destroy();
    KaDrawPointList(&pending, m_stamps, false);
}

bool KasoPointTransferReactor::Install(const KaCadPointStempelDatabase& stamps)
{
    AcEditor* editor = acedEditor;
    // A second call leaves the installed reactor, its stamp database and its pending points as
    // they are.
    if (InstalledReactor() || !editor)
        return false;
    InstalledReactor() = std::make_unique<KasoPointTransferReactor>(stamps);
    // The editor gets a bare pointer; ownership stays with InstalledReactor.
    editor->addReactor(InstalledReactor().get());
    return true;
}

bool KasoPointTransferReactor::Remove()
{
    // Moving the pointer out empties the slot at once, so Installed and AddPending already find no
    // reactor. The object itself lives until this function returns, after the editor has been told
    // to remove it.
    std::unique_ptr<KasoPointTransferReactor> reactor = std::move(InstalledReactor());
    if (!reactor)
        return false;
    if (AcEditor* editor = acedEditor)
        editor->removeReactor(reactor.get());
    return true;
}

KasoPointTransferReactor* KasoPointTransferReactor::Installed() { return InstalledReactor().get(); }

bool KasoPointTransferReactor::AddPending(const KaPoint& point)
{
    if (!InstalledReactor())
        return false;
    InstalledReactor()->m_pending.Add(point);
    return true;
}

bool KasoPointTransferReactor::ClearPending()
{
    if (!InstalledReactor())
        return false;
    InstalledReactor()->m_pending.Destroy();
    return true;
}
