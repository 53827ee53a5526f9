// Open and save file dialogs. Filters are given as "Text File(*.txt)|*.txt||".
#pragma once

#include "platform/win_types.h"
#include "platform/window/window_styles.h"

#include <string>

class CWnd;

class CFileDialog {
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr,
                         LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCTSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;
    virtual ~CFileDialog() = default;

    // IDOK when the user accepted a file, IDCANCEL otherwise.
    virtual INT_PTR DoModal();
    // The full path that the user chose.
    std::string GetPathName() const;
    std::string GetFileName() const;

private:
    bool m_open;
    std::string m_defExt;
    std::string m_fileName;
    DWORD m_flags;
    std::string m_filter;
    CWnd* m_pParentWnd;
    std::string m_pathName;
};
