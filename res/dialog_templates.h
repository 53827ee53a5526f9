// The program's three dialog templates, looked up by id through FindDialogTemplate.
#pragma once

#include "platform/window/dialog_template.h"

const DialogTemplate& MainDialogTemplate();
const DialogTemplate& AboutDialogTemplate();
const DialogTemplate& ProgressDialogTemplate();
