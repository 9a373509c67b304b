#include "core/util/KasoHelp.h"

#include "core/util/KaHelpChapterStack.h"
#include "core/util/KaHelpSites.h"
#include "core/util/KaTextCodec.h"

namespace {

struct Page {
    int chapter;
    const char* german;
    const char* english;
};

// KasoChapters 21 to 33 have no page.
constexpr Page kPages[] = {
    {1, "problem-und-fehlerbehebungen.html", "troubleshooting.html"},
    {2, "problem-und-fehlerbehebungen.html#fehlermeldungcudaerror", "troubleshooting.html#errormessagecudaerror"},
    {3, "kurzanleitung.html", "kurzanleitung.html"},
    {4, "kasoplanum-10-konfigurieren.html#seiteallgemein", "configuring-kasoplanum-10.html#pagegeneral"},
    {5, "kasoplanum-10-konfigurieren.html#seitemesschranken", "configuring-kasoplanum-10.html#pagemeasurementlimits"},
    {6, "kasoplanum-10-konfigurieren.html#seitebilder", "configuring-kasoplanum-10.html#pageimages"},
    {7, "kasoplanum-10-konfigurieren.html#seiteorientierung", "configuring-kasoplanum-10.html"},
    {8, "kasoplanum-10-konfigurieren.html#seitemanipulation", "configuring-kasoplanum-10.html#pagemanipulation"},
    {9, "kasoplanum-10-konfigurieren.html#seitecad", "configuring-kasoplanum-10.html#pagecad"},
    {10, "kasoplanum-10-konfigurieren.html#seitefarben", "configuring-kasoplanum-10.html#pagecolors"},
    {11, "kasoplanum-10-konfigurieren.html#tastaturprogrammieren",
     "configuring-kasoplanum-10.html#programmingthekeyboard"},
    {12, "automatische-orientierung-mit-natuerlichen-punkten.html#startderautomatischenorientierung",
     "automatic-orientation-with-natural-points.html#startpageautomaticorientation"},
    {13, "automatische-orientierung-mit-natuerlichen-punkten.html#seiteautomatischeorientierunginformationundstart",
     "automatic-orientation-with-natural-points.html#pageautomaticorientationinformationandstart"},
    {14, "automatische-orientierung-mit-natuerlichen-punkten.html#seiteautomatischeorientierunganalysierebilder",
     "automatic-orientation-with-natural-points.html#pageautomaticorientationanalyzeimages"},
    {15, "automatische-orientierung-mit-natuerlichen-punkten.html#seiteautomatischeorientierungergebnis",
     "automatic-orientation-with-natural-points.html#pageautomaticorientationresult"},
    {16, "berechnen-einer-hochdichten-punktewolke.html", "compute-a-high-density-pointcloud.html"},
    {17, "berechnen-einer-hochdichten-punktewolke.html", "compute-a-high-density-pointcloud.html"},
    {18, "automatische-orientierung-mit-natuerlichen-punkten.html#seitekamerakalibrierung",
     "automatic-orientation-with-natural-points.html#pagecameracalibration"},
    {19, "die-messlupe.html", "the-magnfier.html"},
    {20, "die-ergaenzungsmessung.html", "additional-measurement.html"},
    {34, "koordinatensystem-definieren.html", "define-a-system-of-coordinates.html"},
    {35, "koordinatensystem-definieren.html#denbildverbandaufeinneueslokaleskoordinatensystemtransformieren",
     "define-a-system-of-coordinates.html#transformthephotoblockintoanewlocalcoordinatesystem"},
    {36, "koordinatensystem-definieren.html#denbildverbandaufeinpasspunktfeldtransformieren",
     "define-a-system-of-coordinates.html#transformthephotoblocktoacontrolpointfield"},
    {37, "koordinatensystem-definieren.html#diebildstandpunkteaufderenbekanntestandpunktetransformieren",
     "define-a-system-of-coordinates.html#transformtheimageviewpointstotheirknownviewpoints"},
    {38, "koordinatensystem-definieren.html#denbildverbandaufeinenpunktsetzenoderverschieben",
     "define-a-system-of-coordinates.html#setormovethephotoblocktoapoint"},
    {39, "koordinatensystem-definieren.html#globaleorientierung", "define-a-system-of-coordinates.html#globalorientation"},
    {40, "koordinatensystem-definieren.html#globaleorientierung", "define-a-system-of-coordinates.html#globalorientation"},
    {41, "digitale-entzerrung.html#definitioneinerentzerrungsebeneberstrecken",
     "digital-rectification.html#definitioneinerentzerrungsebeneberstrecken"},
    {42, "digitale-entzerrung.html#definitioneinerentzerrungsebeneberodermehrpunkte",
     "digital-rectification.html#definitioneinerentzerrungsebeneberodermehrpunkte"},
    {43, "digitale-entzerrung.html#definitionvonentzerrungsebenenmittelsorientiertenbildernundrumlichenebenen",
     "digital-rectification.html#definitionvonentzerrungsebenenmittelsorientiertenbildernundrumlichenebenen"},
    {44, "digitale-entzerrung.html#ausschneidenvonentzerrungsebenen",
     "digital-rectification.html#ausschneidenvonentzerrungsebenen"},
    {45, "digitale-entzerrung.html#verwaltenvonentzerrungsebenen", "digital-rectification.html#verwaltenvonentzerrungsebenen"},
    {46, "digitale-entzerrung.html#digitaleentzerrung", "digital-rectification.html#digitaleentzerrung"},
    {47, "raeumliche-ebenen.html#definitionderrumlichenebenen", "spatial-planes.html#definespatialplanes"},
    {48, "raeumliche-ebenen.html#definitioneinerparallelebene", "spatial-planes.html#definitionofaparallelplane"},
    {49, "raeumliche-ebenen.html#definitioneinersenkrechtenebene", "spatial-planes.html#definitionofaperpendicularplane"},
    {50, "projektfenster-projektverwalter.html#projekt", "project-window-project-manager.html#project"},
    {51, "projektfenster-projektverwalter.html#projektallebilder", "project-window-project-manager.html#projectallphotos"},
    {52, "projektfenster-projektverwalter.html#dansichtthumbnailsallerdigitalenbilder",
     "project-window-project-manager.html#projectallphotosdigitalphotos"},
    {53, "projektfenster-projektverwalter.html#projektentzerrtebilder",
     "project-window-project-manager.html#projectrectifiedphotos"},
    {54, "projektfenster-projektverwalter.html#projektbildmessungen",
     "project-window-project-manager.html#projectphotomeasurements"},
    {55, "projektfenster-projektverwalter.html#projektlokaleskoordiantensystem",
     "project-window-project-manager.html#projectlocalesystemofcoordinates"},
    {56, "projektfenster-projektverwalter.html#projektzustzlichebeobachtungen",
     "project-window-project-manager.html#projectadditionalobservations"},
    {57, "projektfenster-projektverwalter.html#projektobjektpunkte", "project-window-project-manager.html#projectobjectpoints"},
    {58, "projektfenster-projektverwalter.html#projektpunktwolken", "project-window-project-manager.html#projectpointclouds"},
    {59, "projektfenster-projektverwalter.html#projektvermaschungen", "project-window-project-manager.html#projectmesh"},
    {60, "projektfenster-projektverwalter.html#projektrumlicheebenen",
     "project-window-project-manager.html#projectspatialplanes"},
    {61, "projektfenster-projektverwalter.html#projektkameradaten", "project-window-project-manager.html#projectcameradata"},
    {62, "projektfenster-projektverwalter.html#projektrseaudatei", "project-window-project-manager.html#projectrseaufile"},
    {63, "3d-punktwolkenansichten.html#punktabstndebestimmen", "3d-views.html#determinepointdistances"},
};

KaHelpChapterStack& KasoChapters()
{
    static KaHelpChapterStack chapters;
    return chapters;
}

} // namespace

KasoHelp::KasoHelp(Chapter chapter) : KaHelpChapter(KasoChapters(), chapter) {}

KasoHelp::Chapter KasoHelp::GetCurrentChapter() { return KasoChapters().Current(); }

std::wstring KasoHelp::GetRoot(KasoHelpLang::Language language)
{
    return KaHelpSites::Root(KaHelpSites::Library, language);
}

std::wstring KasoHelp::GetUrl(KasoHelpLang::Language language)
{
    if (language == KasoHelpLang::NotSet)
        language = KasoHelpLang::GetDefaultLanguage();
    const bool english = KasoHelpLang::Effective(language) == KasoHelpLang::English;
    std::wstring url = GetRoot(language);
    for (const Page& page : kPages) {
        if (page.chapter == GetCurrentChapter())
            url += string2wstring(english ? page.english : page.german);
    }
    return url;
}

void KasoHelp::OpenHelpWebsite(KasoHelpLang::Language language) { KaHelpSites::Open(GetUrl(language)); }
