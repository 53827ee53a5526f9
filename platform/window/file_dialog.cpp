// Open and save dialogs on Qt's own file dialog, so that they behave the same everywhere
// and tests can answer them.
#include "platform/window/file_dialog.h"

#include "platform/window/window_impl.h"

#include <QFileDialog>
#include <QFileInfo>

using namespace window_detail;

namespace {

// "Text File(*.txt)|*.txt||" becomes {"Text File(*.txt) (*.txt)"}.
QStringList NameFilters(const std::string& filter) {
    // The text is split at every '|' into alternating labels and patterns; "Text
    // File(*.txt)|*.txt||" gives {"Text File(*.txt)", "*.txt", "", ""}.
    const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
    QStringList filters;
    // The index steps two at a time over label and pattern pairs, so a final label with no pattern
    // after it is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // An empty label, such as the one the closing "||" produces, ends the list.
        if (parts[i].isEmpty()) {
            break;
        }
        QString patterns = parts[i + 1];
        // Qt separates the patterns of one filter with spaces, so "*.bmp;*.png" becomes "*.bmp
        // *.png".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

} // namespace

// Null strings are kept as empty ones, so the later steps only have to test for emptiness.
CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                         DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_open(bOpenFileDialog != FALSE), m_defExt(lpszDefExt == nullptr ? "" : lpszDefExt),
      m_fileName(lpszFileName == nullptr ? "" : lpszFileName), m_flags(dwFlags),
      m_filter(lpszFilter == nullptr ? "" : lpszFilter), m_pParentWnd(pParentWnd) {}

INT_PTR CFileDialog::DoModal() {
    const WindowImpl* parent = ImplOf(m_pParentWnd);
    // The parent's top-level window owns the dialog, so the dialog stays modal over the whole
    // frame and not just over one child widget.
    QFileDialog dialog(parent == nullptr ? nullptr : parent->widget->window());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt confirms an overwrite by default, so the confirmation is switched off unless a save
    // dialog asks for OFN_OVERWRITEPROMPT.
    if (!m_open && (m_flags & OFN_OVERWRITEPROMPT) == 0) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    const QStringList filters = NameFilters(m_filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    QString extension = QString::fromUtf8(m_defExt);
    // The leading dot is removed, so ".txt" becomes "txt"; an extension that is empty or only "."
    // sets no suffix.
    if (extension.startsWith(QLatin1Char('.'))) {
        extension.remove(0, 1);
    }
    if (!extension.isEmpty()) {
        dialog.setDefaultSuffix(extension);
    }
    if (!m_fileName.empty()) {
        const QFileInfo name(QString::fromUtf8(m_fileName));
        // A bare name like "out.txt" has the path ".", which leaves the dialog's own starting
        // directory in place; "docs/out.txt" opens in the absolute form of "docs".
        if (name.path() != QLatin1String(".")) {
            dialog.setDirectory(name.absolutePath());
        }
        dialog.selectFile(name.fileName());
    }
    // On cancel m_pathName keeps whatever an earlier accepted call stored.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return IDCANCEL;
    }
    // Both file modes allow a single file, so the first entry is the chosen one.
    m_pathName = dialog.selectedFiles().front().toStdString();
    return IDOK;
}

std::string CFileDialog::GetPathName() const {
    return m_pathName;
}

// This is the last component of the stored path, and it is empty before any accepted call.
std::string CFileDialog::GetFileName() const {
    return QFileInfo(QString::fromStdString(m_pathName)).fileName().toStdString();
}
