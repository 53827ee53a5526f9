// The main dialog made modeless, offscreen, with a user's hands: buttons clicked, file
// dialogs and message boxes answered through Qt.
#pragma once

#include "app/ascii_art_dlg.h"
#include "app/progress_dlg.h"
#include "engine/glyph_set.h"
#include "res/resource.h"
#include "tests/road/modal_answerer.h"
#include "tests/road/save_test_dir.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline std::string TestPicture(const char* name) {
    const char* dir = std::getenv("GC_TEST_DATA");
    return std::string(dir != nullptr ? dir : "tests/data") + "/" + name;
}

class RoadTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dlg.Create(IDD_ASCIIART_DIALOG)); }
    void TearDown() override { dlg.DestroyWindow(); }

    CWnd* Item(int id) const { return dlg.GetDlgItem(id); }
    bool Enabled(int id) const { return Item(id)->IsWindowEnabled() != FALSE; }
    // A click as the user makes it: nothing happens on a disabled button.
    void Click(int id) { static_cast<QAbstractButton*>(Item(id)->GetWidget())->click(); }

    void Load(const std::string& path) {
        answer.QueueFile(path);
        Click(IDC_LOAD_IMAGE);
    }
    void SaveText(const std::string& path) {
        answer.QueueFile(path);
        Click(IDC_SAVE_TEXT);
    }
    void SaveImage(const std::string& path) {
        answer.QueueFile(path);
        Click(IDC_SAVE_IMAGE);
    }
    void SelectMode(int id) {
        for (int mode : {IDC_MODE_BLACK_WHITE, IDC_MODE_SPARSE_COLOR, IDC_MODE_DENSE_COLOR}) {
            Item(mode)->SendMessage(BM_SETCHECK, mode == id ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    std::string Stats() const { return Item(IDC_IMAGE_STATS)->GetWindowTextString(); }
    fipWinImage* Input() { return dlg.m_InputPane.GetImage(); }
    fipWinImage* Output() { return dlg.m_OutputPane.GetImage(); }
    // Lets timers fire (timer 1234 waits 300 ms).
    static void Wait(int ms) { QTest::qWait(ms); }

    ModalAnswerer answer;
    CAsciiArtDlg dlg;
    SaveTestDir dir;
};
