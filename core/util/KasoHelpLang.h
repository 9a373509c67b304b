#pragma once
// The language of the online help, one value for the whole process.

#include "core/KasoExport.h"

class KASO_API KasoHelpLang {
public:
    enum Language : int { NotSet = 0, German = 1, English = 2 };

    // Language 0 is ignored.
    static void SetDefaultLanguage(Language language);
    static Language GetDefaultLanguage();
    // The language a request for language means: the default for 0; English only for 2, German otherwise.
    static Language Resolve(Language language);
};
