// The whole window layer for program code.
#pragma once

#include "platform/window/app.h"
#include "platform/window/controls.h"
#include "platform/window/dc.h"
#include "platform/window/dialog.h"
#include "platform/window/file_dialog.h"
#include "platform/window/geometry.h"
#include "platform/window/menu.h"
#include "platform/window/message_loop.h"
#include "platform/window/message_map.h"
#include "platform/window/system.h"
#include "platform/window/thread.h"
#include "platform/window/window_styles.h"
#include "platform/window/wnd.h"
