// A dialog for the tests that records which handler saw which message.
#pragma once

#include "platform/window/window.h"
#include "tests/window/test_resources.h"

#include <string>
#include <vector>

// Its base map handles the check box, so routing to a base table shows.
class CRecordingBase : public CDialog {
public:
    // The base table handles only the check box's click.
    explicit CRecordingBase(UINT id) : CDialog(id) {}
    // Handler names in the order they ran, such as "OnCommand:1001" then "go".
    std::vector<std::string> calls;

protected:
    void OnCheckClicked() { calls.push_back("base:check"); }
    DECLARE_MESSAGE_MAP()
};

class CRecordingDialog : public CRecordingBase {
public:
    explicit CRecordingDialog(UINT id = kControlsDialog) : CRecordingBase(id) {}

    // One horizontal scroll message: its code, its position, and the bar's control id, or 0 when
    // no scroll bar control came with it.
    struct Scroll {
        UINT code;
        UINT pos;
        int id;
    };
    std::vector<Scroll> scrolls;
    std::vector<UINT> sysCommands;
    std::vector<UINT> sizes;
    std::vector<CPoint> moves;
    std::vector<CPoint> presses;
    // Exchanged with the check box by DoDataExchange: 1 means checked and 0 unchecked.
    int linkChecked = 0;
    // When set, the scroll handler moves the bar as the program's does.
    bool moveBarOnScroll = false;

protected:
    // Logs the command id from the low word before routing goes on, so this entry comes before any
    // table handler's. The base's return value keeps the normal result.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        calls.push_back("OnCommand:" + std::to_string(LOWORD(wParam)));
        return CRecordingBase::OnCommand(wParam, lParam);
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, kCheckBox, linkChecked); }
    void OnOK() override {
        calls.push_back("OnOK");
        CRecordingBase::OnOK();
    }
    void OnGo() { calls.push_back("go"); }
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
        scrolls.push_back({nSBCode, nPos, pScrollBar == nullptr ? 0 : pScrollBar->GetDlgCtrlID()});
        // Moves the bar only while its thumb is dragged and only when the message names a bar
        // control.
        if (moveBarOnScroll && pScrollBar != nullptr && nSBCode == SB_THUMBTRACK) {
            pScrollBar->SetScrollPos(static_cast<int>(nPos));
        }
        CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
    }
    void OnSysCommand(UINT nID, LPARAM lParam) {
        sysCommands.push_back(nID);
        CWnd::OnSysCommand(nID, lParam);
    }
    void OnSize(UINT nType, int cx, int cy) {
        sizes.push_back(nType);
        CWnd::OnSize(nType, cx, cy);
    }
    void OnMouseMove(UINT nFlags, CPoint point) {
        moves.push_back(point);
        CWnd::OnMouseMove(nFlags, point);
    }
    // Both left and right presses land here, and the base handler is not called.
    void OnButtonDown(UINT, CPoint point) { presses.push_back(point); }

    DECLARE_MESSAGE_MAP()
};
