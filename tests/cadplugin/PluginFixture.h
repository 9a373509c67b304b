#pragma once
// A host session for the plug-in's tests, with a registry and an IPC folder of the test's own (so that no main
// program of the user is reached), typed answers and model space at hand, and a controller on request.

#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/Session.h"
#include "cadplugin/KaVemoAutoCad.h"
#include "cadplugin/KaVemoPlugin.h"
#include "cadplugin/KasoPointTransferReactor.h"
#include "tests/cadhost/TestCommand.h"
#include "tests/support/TempRegistry.h"
#include "tests/vemotools/IpcTestRuntime.h"
#include "vemotools/ipc/KaIpcCodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PluginTest : public ::testing::Test {
protected:
    // A script's end ends the command loop, though the endpoint's descriptor is watched.
    PluginTest() { session.SetInputTimeout(0); }
    ~PluginTest() override
    {
        if (m_started)
            KaVemoPluginUnload();
        KasoPointTransferReactor::Remove();
        if (m_controller)
            KaVemoAutoCad::SetInstance(m_previous);
    }

    // The installed controller, made on first use.
    KaVemoAutoCad& Controller()
    {
        if (!m_controller) {
            m_controller = std::make_unique<KaVemoAutoCad>();
            m_previous = KaVemoAutoCad::SetInstance(m_controller.get());
        }
        return *m_controller;
    }
    // The plug-in started in the session with the controller: commands, LISP function, reactor.
    void StartPlugin()
    {
        KaVemoPluginInit(Controller());
        m_started = true;
    }

    // Hands a message to the controller's endpoint as if the main program had sent it.
    bool Deliver(std::uint32_t id, const std::optional<KaIpcCodec::Bytes>& payload)
    {
        return payload && Controller().Endpoint().ReceiveData(0, payload->data(), payload->size(), id);
    }

    // The answers waiting for the next input request, taken from the queue.
    std::vector<std::wstring> TakeTyped()
    {
        std::vector<std::wstring> typed;
        while (const std::optional<cadhost::InputItem> item = session.Queue().Pop())
            typed.push_back(item->kind == cadhost::InputItem::Text ? item->text
                            : item->kind == cadhost::InputItem::Enter ? L"<Enter>"
                                                                       : L"<Escape>");
        return typed;
    }

    // Runs body as a command of the host, so that points from the main program answer it (they are typed into
    // a running command only); what body leaves typed is taken, unanswered.
    void InCommand(std::function<void()> body)
    {
        const TestCommand command(2, L"KavTestCommand", L"KavTestCommand", [&] {
            body();
            TakeTyped();
        });
        session.Execute({L"KavTestCommand"});
    }

    // The entities of model space of class T, erased ones left out.
    template <class T>
    std::vector<const T*> Entities() const
    {
        std::vector<const T*> found;
        AcDbDatabase* db = session.Database();
        const auto* modelSpace = AcDbBlockTableRecord::cast(db->peekObject(db->modelSpaceId()));
        for (AcDbObjectId id : modelSpace->entityIds()) {
            const T* entity = T::cast(db->peekObject(id));
            if (entity && !entity->isErased())
                found.push_back(entity);
        }
        return found;
    }

    kasotest::TempRegistry registry;
    ipctest::IpcRuntime runtime;
    cadhost::Session session;

private:
    std::unique_ptr<KaVemoAutoCad> m_controller;
    KaVemoAutoCad* m_previous = nullptr;
    bool m_started = false;
};
