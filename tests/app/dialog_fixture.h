// A main dialog created modelessly for a test, with helpers that act on it as the window
// system would: clicks, scroll requests, text and check reads.
#pragma once

#include "app/ascii_art_dlg.h"
#include "res/resource.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

// Readable rectangles in failure messages.
inline void PrintTo(const CRect& rect, std::ostream* os) {
    *os << "(" << rect.left << "," << rect.top << ")-(" << rect.right << "," << rect.bottom << ")";
}

class MainDialogTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dlg.Create(IDD_ASCIIART_DIALOG, nullptr)); }
    void TearDown() override { dlg.DestroyWindow(); }

    CWnd* Item(int id) const { return dlg.GetDlgItem(id); }
    std::string Text(int id) const { return Item(id)->GetWindowTextString(); }
    LRESULT Check(int id) const { return Item(id)->SendMessage(BM_GETCHECK); }
    void Click(int id) {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(Item(id)->m_hWnd));
    }
    void Scroll(int barId, UINT code, UINT thumb = 0) {
        dlg.SendMessage(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(thumb)),
                        reinterpret_cast<LPARAM>(Item(barId)->m_hWnd));
    }
    int ScrollPos(int barId) const { return Item(barId)->GetScrollPos(SB_CTL); }

    CAsciiArtDlg dlg;
};

// Runs answer on the modal widget once a modal loop shows one; gives up after a while.
inline void WhenModalShows(std::function<void(QWidget*)> answer, int triesLeft = 200) {
    QTimer::singleShot(10, qApp, [answer = std::move(answer), triesLeft] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            answer(modal);
        } else if (triesLeft > 0) {
            WhenModalShows(answer, triesLeft - 1);
        }
    });
}

inline std::string TestDataPath(const char* name) {
    const QByteArray dir = qgetenv("GC_TEST_DATA");
    return (dir.isEmpty() ? std::string(GC_SOURCE_TEST_DATA) : dir.toStdString()) + "/" + name;
}
