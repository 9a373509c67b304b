#pragma once
// Collects the points that arrive from the main program while a command runs, and draws them with their labels
// when the command is over (ended or cancelled); a failed command drops them. At most one is installed in the
// host's editor at a time. Host's thread only.

#include "cadhost/AcEditorReactor.h"
#include "core/points/KaPointList.h"
#include "vemotools/cad/KaCadPointStempelDatabase.h"

class KasoPointTransferReactor : public AcEditorReactor {
public:
    // Labels with the stamp database, which must outlive the reactor.
    explicit KasoPointTransferReactor(const KaCadPointStempelDatabase& stamps) : m_stamps(stamps) {}

    void commandEnded(const ACHAR* commandName) override;
    void commandCancelled(const ACHAR* commandName) override;
    void commandFailed(const ACHAR* commandName) override;

    const KaPointList& Pending() const { return m_pending; }

    // Creates the reactor and adds it to the host's editor; false when one is installed already or the host
    // has no editor.
    static bool Install(const KaCadPointStempelDatabase& stamps);
    // Takes the installed reactor out of the editor and deletes it; false when none is installed.
    static bool Remove();
    // The installed reactor, or null.
    static KasoPointTransferReactor* Installed();
    // Appends a copy of the point to the installed reactor's pending points; false when none is installed.
    static bool AddPending(const KaPoint& point);
    // Drops the installed reactor's pending points; false when none is installed.
    static bool ClearPending();

private:
    void DrawPending();

    const KaCadPointStempelDatabase& m_stamps;
    KaPointList m_pending;
};
