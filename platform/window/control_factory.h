// Builds the control of one dialog template item as a child of a dialog.
#pragma once

#include "platform/window/dialog_template.h"
#include "platform/window/window_impl.h"

#include <QRect>

namespace window_detail {

// Null when the control cannot be made (a hosted control while hosting is off).
std::unique_ptr<WindowImpl> CreateControl(WindowImpl* dialog, const DialogItemTemplate& item,
                                          const QRect& pixels, int radioGroup);

// A caption as a label shows it: "&&" is one ampersand, a single '&' marks a mnemonic.
QString WithoutMnemonics(const char* caption);

// Group boxes and static texts leave the pointer to the dialog below them.
bool PassesMouseToParent(WindowKind kind);
// Whether the pointer's messages go to the window or to the one below it.
void SetTakesPointer(WindowImpl* impl, bool enabled);

// Control hosting, enabled once at start-up.
void EnableControlHosting();
bool ControlHostingEnabled();

// Lets the dialog see its controls' keys first, and marks which window a widget is.
void AdoptControlWidget(WindowImpl* impl, QWidget* widget, QObject* keyFilter);
WindowImpl* WindowOfWidget(QWidget* widget);

} // namespace window_detail
