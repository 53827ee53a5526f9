// Dialogs built from the program's templates: modal (DoModal with its own loop) and
// modeless (Create, ShowWindow, DestroyWindow), with dialog data exchange.
#pragma once

#include "platform/window/wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate; // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;
};

// Attaches rControl to the dialog's control nIDC at the first exchange.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Moves a check box's state (0 or 1) between the control and value.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Builds the dialog, runs OnInitDialog and its modal loop; the id that ended it, or -1
    // when it cannot be built (no such template, or a hosted control without hosting).
    virtual INT_PTR DoModal();
    // Builds a modeless dialog owned by pParentWnd; shown when the template says visible.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Ends the modal loop with nResult once control is back in it.
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Converts a rectangle from dialog units to pixels with this dialog's font.
    void MapDialogRect(LPRECT lpRect) const;

    UINT m_nIDHelp = 0;

protected:
    virtual void OnOK();
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(CWnd* pOwner, bool modal);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    struct ModalState;
    ModalState* m_pModal = nullptr; // set while DoModal runs
};
