/*
 * Message tables for the recording dialogs: the base answers only the check box's click, and the
 * derived dialog answers its Go click, horizontal scrolling, system commands, sizing and mouse
 * messages, sending both button-down messages to one handler.
 */
#include "tests/window/recording_dialog.h"

BEGIN_MESSAGE_MAP(CRecordingBase, CDialog)
ON_BN_CLICKED(kCheckBox, &CRecordingBase::OnCheckClicked)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CRecordingDialog, CRecordingBase)
ON_BN_CLICKED(kGoButton, &CRecordingDialog::OnGo)
ON_WM_HSCROLL()
ON_WM_SYSCOMMAND()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_MOUSE_MESSAGE(WM_LBUTTONDOWN, &CRecordingDialog::OnButtonDown)
ON_MOUSE_MESSAGE(WM_RBUTTONDOWN, &CRecordingDialog::OnButtonDown)
END_MESSAGE_MAP()
