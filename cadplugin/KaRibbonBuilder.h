#pragma once
// The plug-in's panel "KASOPLANUM KAVemo" in the host's ribbon: buttons that run the plug-in's commands,
// toggles that act at once (start, measure ALL, point-number dialog), the list of stamps, of which the one
// chosen labels the points drawn from then on, and the reflector-height box, which shows the main program's
// height and sends a typed one to it.
//
// Item ids are "KASOVEMO_RBN_<n>" from a counter that starts at 0 and never repeats; a toggle's id is its
// name. One builder is installed at a time (Instance); the module installs its own. Host's thread only.

#include "cadhost/AcRibbonItem.h"
#include "cadplugin/KaRibbonReactor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class AcRibbonPanel;
class AcRibbonTab;
class KaVemoAutoCad;

class KaRibbonBuilder {
public:
    // A string of the plug-in's table by id, empty when missing.
    using StringSource = std::function<std::wstring(std::uint32_t id)>;

    // Shows the controller's received heights and stamp lists from now on; strings null: the plug-in's table.
    explicit KaRibbonBuilder(KaVemoAutoCad& controller, StringSource strings = nullptr);
    // Takes the panel and the reactor out of the host's ribbon and the views out of the controller.
    ~KaRibbonBuilder();
    KaRibbonBuilder(const KaRibbonBuilder&) = delete;
    KaRibbonBuilder& operator=(const KaRibbonBuilder&) = delete;

    // The installed builder, or null.
    static KaRibbonBuilder* Instance();
    // Installs builder (null: none) and returns the one before.
    static KaRibbonBuilder* SetInstance(KaRibbonBuilder* builder);

    // Builds the panel into the host's home tab, else into the own tab "KASOPLANUM", and registers the
    // reactor. False, nothing built, when the host's ribbon is not ready; a second call builds nothing.
    bool Create();
    // Refills the stamp list from the stamp database, current entry and enabled state included; false when
    // the list is not in the ribbon.
    bool FillStampList();
    // Shows a height (metres) as "%.3f m" unless it is the one shown already.
    void SetReflHeightText(double metres);

    // The reactor's events: a clicked toggle or button, or a chosen stamp entry; a text typed into the
    // height box, read as metres with a decimal point or comma (and an optional unit "m") and sent to the
    // main program. Text that is no number sends nothing and the box shows the last height again.
    void OnItemExecuted(AcRibbonItem& item);
    void OnTextBoxChanged(const std::wstring& text);

    const std::wstring& PanelId() const { return m_panelId; }
    const std::wstring& StampListId() const { return m_comboId; }
    const std::wstring& HeightBoxId() const { return m_textBoxId; }
    // The folder of the item images: the plug-in file's.
    const std::wstring& ImageFolder() const { return m_imageFolder; }
    // Null until the ribbon is built.
    KaRibbonReactor* Reactor() const { return m_reactor.get(); }

private:
    std::wstring NewId();
    void BuildPanel(AcRibbonTab& tab);
    // An item of the table: kind, size style, name, string id (label, line break, tooltip), macro.
    std::unique_ptr<AcRibbonItem> MakeItem(AcRibbonItem::Kind kind, int style, const wchar_t* name,
                                           std::uint32_t stringId, const wchar_t* macro);
    AcRibbonItem* FindItem(const std::wstring& id) const;
    void ShowHeight(double metres);

    KaVemoAutoCad& m_controller;
    StringSource m_strings;
    std::uint32_t m_nextId = 0;
    std::wstring m_imageFolder;
    std::unique_ptr<KaRibbonReactor> m_reactor;
    const AcRibbonPanel* m_panel = nullptr; // the host's, compared only
    std::wstring m_panelId;
    std::wstring m_comboId;
    std::wstring m_textBoxId;
    double m_shownHeight = -1.0; // metres
};

// Builds the installed builder's ribbon (plug-in start); nothing without one. Received heights and new stamp
// lists reach the builder through the controller's views.
void KaRibbonCreate();
