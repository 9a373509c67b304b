/*
 * Shows an open or save dialog and returns the chosen path, unless an installed chooser answers in
 * its place. Run asks the chooser hook first and otherwise goes to RunDialog, which puts the
 * request into Qt's terms with QtFilter and StartPath. Both hooks are function-local statics
 * shared by all callers, so a temporary replacement has to be undone with the value its setter
 * returned.
 */
#include "uikit/KaFileDialog.h"

#include "platform/Hook.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

kaplat::Hook<KaFileDialog::Chooser>& Hook()
{
    static kaplat::Hook<KaFileDialog::Chooser> hook;
    return hook;
}

kaplat::Hook<KaFileDialog::FolderSource>& FolderHook()
{
    static kaplat::Hook<KaFileDialog::FolderSource> hook;
    return hook;
}

std::optional<std::wstring> RunDialog(QWidget* parent, const KaFileDialog::Request& request)
{
    const QString title = QString::fromStdWString(request.title);
    const QString filter = KaFileDialog::QtFilter(request.filter);
    // The source is asked anew for each dialog, so its answer may change while the program runs.
    const KaFileDialog::FolderSource folder = FolderHook().Get();
    const QString start = QString::fromStdWString(KaFileDialog::StartPath(
        request.initialPath, folder ? folder() : std::wstring(), QDir::homePath().toStdWString()));
    const QFileDialog::Options options =
        request.confirmReplace ? QFileDialog::Options() : QFileDialog::Options(QFileDialog::DontConfirmOverwrite);
    QString chosen = request.save ? QFileDialog::getSaveFileName(parent, title, start, filter, nullptr, options)
                                  : QFileDialog::getOpenFileName(parent, title, start, filter);
    if (chosen.isEmpty())
        return std::nullopt;
    if (request.save && !request.defaultExtension.empty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += "." + QString::fromStdWString(request.defaultExtension);
    return chosen.toStdWString();
}

} // namespace

std::optional<std::wstring> KaFileDialog::Run(QWidget* parent, const Request& request)
{
    // A chooser gets the request as it is, with the Windows filter and the unresolved initial
    // path, and its answer goes back unchanged.
    if (const Chooser chooser = Hook().Get())
        return chooser(parent, request);
    return RunDialog(parent, request);
}

KaFileDialog::Chooser KaFileDialog::SetChooser(Chooser chooser)
{
    return Hook().Set(std::move(chooser));
}

KaFileDialog::FolderSource KaFileDialog::SetStartFolder(FolderSource source)
{
    return FolderHook().Set(std::move(source));
}

std::wstring KaFileDialog::StartPath(const std::wstring& initialPath, const std::wstring& folder,
                                     const std::wstring& home)
{
    if (!initialPath.empty() && initialPath.front() == L'/')
        return initialPath;
    // A folder that is missing or is a plain file counts as none, and home takes its place.
    const bool useFolder = !folder.empty() && QFileInfo(QString::fromStdWString(folder)).isDir();
    std::wstring start = useFolder ? folder : home;
    if (initialPath.empty())
        return start;
    // Without the separator "/data" and "a.vpx" would run together as "/dataa.vpx"; a folder that
    // ends in '/' gets no second one.
    if (!start.empty() && start.back() != L'/')
        start += L'/';
    return start + initialPath;
}

QString KaFileDialog::QtFilter(const std::wstring& windowsFilter)
{
    // Pairs of a description and its patterns, each ended by '|'; "*.*" is every file.
    const QStringList parts = QString::fromStdWString(windowsFilter).split('|');
    QStringList filters;
    // A last description without patterns is dropped; the empty part that a closing "||" leaves
    // ends the loop at the break.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // Qt would match "*.*" only against names with a dot, so files without an extension would
        // be missing from the list.
        patterns.replace("*.*", "*");
        QString description = parts[i].simplified();
        // The patterns are appended in brackets below, so a description that already shows them is
        // cut first: "Projekt (*.vpx)" becomes "Projekt", not "Projekt (*.vpx) (*.vpx)".
        if (const int open = description.indexOf('('); open >= 0)
            description = description.left(open).trimmed();
        filters << description + " (" + patterns + ")";
    }
    return filters.join(";;");
}
