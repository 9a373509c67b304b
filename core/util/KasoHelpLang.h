#pragma once
// The language of the online help, one default for the whole process; used from the user-interface thread.

#include "core/KasoExport.h"

class KASO_API KasoHelpLang {
public:
    enum Language : int {
        NotSet = 0,
        German = 1,
        English = 2,
    };

    // NotSet is ignored and keeps the previous default.
    static void SetDefaultLanguage(Language language);
    // NotSet until a language was set.
    static Language GetDefaultLanguage();
    // English for English; German for every other value, NotSet included.
    static Language Effective(Language language);
};
