/*
 * Builds the page's widgets from the dialog text table and gathers the version text of the running
 * program, its libraries and the loaded instrument driver. OnInitDialog creates the widgets, and
 * OnSetActive fetches the versions anew, so a driver changed while another page was shown appears
 * on return. AddStatusMessage may be called before the widgets exist; m_initialized tells it
 * whether the page has to be brought up first.
 */
#include "app/ui/settings/CPropPageInfo.h"

#include "app/instrument/CVemoDriver.h"
#include "app/ui/instrument/CDlgTheodolitMessage.h"
#include "app/ui/sheet/CKaVemoApp.h"
#include "app/ui/text/KaVemoPictures.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/logging/KaLocalTime.h"
#include "core/util/KaPath.h"
#include "core/util/KaTextCodec.h"
#include "core/util/KasoBeep.h"
#include "platform/VersionInfo.h"
#include "uikit/CStaticEx.h"
#include "uikit/ETSLayoutPropertySheet.h"
#include "uikit/KaSystemSound.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <dlfcn.h>

#include <filesystem>

namespace {

constexpr int kLogoSize = 64;

QString InfoText(std::uint32_t control)
{
    return QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageInfo, control)));
}

// "name 1.2.3.4" of a module file; the bare name when it has no version block.
std::wstring ModuleVersion(const std::string& path)
{
    std::wstring line = KaGetFilename(string2wstring(path));
    if (const auto info = kaplat::VersionInfo::FromFile(path)) {
        const auto& v = info->FileVersion();
        line += L" " + std::to_wstring(v[0]) + L"." + std::to_wstring(v[1]) + L"." + std::to_wstring(v[2]) + L"." +
                std::to_wstring(v[3]);
    }
    return line;
}

// The file of the shared library that holds the address.
std::string LibraryOf(const void* address)
{
    // dladdr returns 0 when no loaded module contains the address, and the file name may be null;
    // both cases give an empty string, which VersionText skips.
    Dl_info info{};
    return dladdr(address, &info) && info.dli_fname ? info.dli_fname : std::string();
}

} // namespace

CPropPageInfo::CPropPageInfo()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageInfo, kCtrlCaption))))
{
    m_help.Remove();
}

CPropPageInfo::~CPropPageInfo() = default;

bool CPropPageInfo::OnInitDialog()
{
    // AddStatusMessage reads this flag; from here on a message no longer switches the sheet to
    // this page.
    m_initialized = 1;
    auto text = [this](int id) {
        auto* label = new CStaticEx(this);
        label->setObjectName(QString::number(id));
        return label;
    };
    m_logo = new QLabel(this);
    m_logo->setObjectName(QString::number(IdLogo));
    m_logo->setPixmap(KaVemoIcon().pixmap(kLogoSize, kLogoSize));
    m_title = text(IdTitle);
    m_title->SetBold(true);
    m_title->setText(InfoText(kCtrlInfoTitle));
    m_maker = text(IdMaker);
    m_maker->setText(InfoText(kCtrlInfoMaker));
    m_grey = text(IdGrey);
    m_grey->SetTextColor(0x808080);
    m_grey->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_web = text(IdWebLink);
    m_mail = text(IdMailLink);
    const std::wstring web = KaVemoString(DialogTextId(kDlgPageInfo, kCtrlInfoWebAddress));
    const std::wstring mail = KaVemoString(DialogTextId(kDlgPageInfo, kCtrlInfoMailAddress));
    m_web->setText(QString::fromStdWString(web));
    m_web->SetTextColor(0x0000FF);
    m_web->SetLink(true, web);
    m_mail->setText(QString::fromStdWString(mail));
    m_mail->SetTextColor(0x0000FF);
    m_mail->SetLink(true, L"mailto:" + mail);
    m_status = new QListWidget(this);
    m_status->setObjectName(QString::number(IdStatus));
    // Each line begins with its time of day, hours first, so sorting by text puts the messages of
    // one day in order of time.
    m_status->setSortingEnabled(true);

    auto* head = new QGridLayout;
    head->addWidget(m_logo, 0, 0, 3, 1, Qt::AlignTop);
    head->addWidget(m_title, 0, 1);
    head->addWidget(m_maker, 1, 1);
    head->addWidget(m_grey, 2, 1);
    head->setColumnStretch(1, 1);
    auto* links = new QGridLayout;
    links->addWidget(new QLabel(InfoText(kCtrlInfoWebLabel), this), 0, 0);
    links->addWidget(m_web, 0, 1);
    links->addWidget(new QLabel(InfoText(kCtrlInfoMailLabel), this), 1, 0);
    links->addWidget(m_mail, 1, 1);
    links->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(links);
    layout->addWidget(m_status, 1);
    return ETSLayoutPropertyPage::OnInitDialog();
}

bool CPropPageInfo::OnSetActive()
{
    m_help.SetActive();
    // The label exists only after OnInitDialog.
    if (m_grey)
        m_grey->setText(QString::fromStdWString(VersionText()));
    return ETSLayoutPropertyPage::OnSetActive();
}

std::wstring CPropPageInfo::VersionText()
{
    // With the error argument a failed read of the link gives an empty path and does not throw.
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    std::wstring text = ModuleVersion(program);
    // One function stands for each library to be listed. A library added here needs a function of
    // its own, because two functions from the same file would list that file twice.
    for (const void* address : {reinterpret_cast<const void*>(&KasoBeep),
                                reinterpret_cast<const void*>(&kaplat::VersionInfo::FromFile)}) {
        const std::string library = LibraryOf(address);
        // The program's own file already opened the text, so an address that leads back to the
        // same path adds nothing.
        if (!library.empty() && library != program)
            text += L", " + ModuleVersion(library);
    }
    CKaVemoApp* app = GetKaVemoApp();
    CVemoDriver* driver = app ? app->GetDriver() : nullptr;
    // A valid driver gets a second line: its file with the version, then a colon and the banner if
    // the driver supplies one.
    if (driver && driver->IsValid()) {
        text += L"\n" + ModuleVersion(KaToNativePath(driver->GetPath()));
        if (const std::optional<std::string> banner = driver->GetBanner())
            text += L": " + string2wstring(*banner);
    }
    return text;
}

void CPropPageInfo::AddStatusMessage(const std::wstring& text)
{
    // Activation has to come before the list is used, because m_status is null until OnInitDialog
    // has run. If the page was never built and has no sheet, only the sound remains and the text
    // is dropped.
    if (!m_initialized && GetSheet())
        GetSheet()->SetActivePage(this);
    KaSystemSound::Play("SystemExclamation");
    if (m_status)
        m_status->addItem(QString::fromStdWString(CDlgTheodolitMessage::FormatLine(KaLocalTime::Now(), text)));
}
