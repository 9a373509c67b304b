#pragma once
// The language state of one deliverable: its module name, the language modules it loaded and its resource
// handles. The functions of KaLanguageModule.h work on the current state, which is the deliverable's own
// unless another one is installed (tests install a fresh one for each case).

#include "langres/KaStringTable.h"
#include "platform/ModuleLoader.h"

#include <memory>
#include <string>
#include <vector>

class KaLanguageState {
public:
    // A loaded language module; it stays loaded as long as the state, since its table may be in use.
    struct LoadedModule {
        kaplat::ModuleLoader module;
        KaStringTable table;
    };

    KaLanguageState();
    ~KaLanguageState();
    KaLanguageState(const KaLanguageState&) = delete;
    KaLanguageState& operator=(const KaLanguageState&) = delete;

    static KaLanguageState& Current();
    // Makes state the current one (null: the deliverable's own again); returns the one installed before.
    static KaLanguageState* Install(KaLanguageState* state);

    std::wstring moduleName;
    std::vector<std::unique_ptr<LoadedModule>> loaded;
    KaResourceHandle languageResource = nullptr;
    KaResourceHandle currentResource = nullptr;

private:
    static KaLanguageState*& Installed();
};
