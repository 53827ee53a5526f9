// Resource ids of the program: dialog templates, the string table, the icon and the
// controls of the three dialogs.
#pragma once

// Dialog templates, string and icon.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDS_ABOUTBOX = 101;
constexpr int IDD_ASCIIART_DIALOG = 102;
constexpr int IDR_MAINFRAME = 128;
constexpr int IDD_PROGRESS = 130;

// System menu command of the About item.
constexpr unsigned IDM_ABOUTBOX = 0x0010;

// Controls of the main dialog.
constexpr int IDC_LOAD_IMAGE = 1001;
constexpr int IDC_CHAR_TREE = 1002;
constexpr int IDC_CONVERT = 1005;
constexpr int IDC_SAVE_IMAGE = 1006;
constexpr int IDC_SELECT_ALL = 1012;
constexpr int IDC_SELECT_NONE = 1013;
constexpr int IDC_SAVE_TEXT = 1014;
constexpr int IDC_HELP_BUTTON = 1015;
constexpr int IDC_CHARS_GROUP = 1016;
constexpr int IDC_IMAGE_STATS = 1020;
constexpr int IDC_TEXT_SIZE_BAR = 1022;
constexpr int IDC_TEXT_SIZE_GROUP = 1023;
constexpr int IDC_TEXT_SIZE_BOX = 1024;
constexpr int IDC_THRESHOLD_BAR = 1025;
constexpr int IDC_THRESHOLD_GROUP = 1026;
constexpr int IDC_THRESHOLD_BOX = 1027;
constexpr int IDC_SCALE_UP = 1028;
constexpr int IDC_SMOOTH = 1029;
constexpr int IDC_STRICT_LABEL = 1030;
constexpr int IDC_LOOSE_LABEL = 1031;
constexpr int IDC_LINK_VIEWS = 1032;
constexpr int IDC_MODE_GROUP = 1033;
constexpr int IDC_STATS_GROUP = 1034;
constexpr int IDC_MODE_BLACK_WHITE = 1035;
constexpr int IDC_MODE_SPARSE_COLOR = 1036;
constexpr int IDC_MODE_DENSE_COLOR = 1037;
constexpr int IDC_TOOLTIPS = 1038;
constexpr int IDC_INPUT_LABEL = 1040;
constexpr int IDC_OUTPUT_LABEL = 1041;
constexpr int IDC_INPUT_PANE = 1045;
constexpr int IDC_OUTPUT_PANE = 1046;

// Controls of the progress dialog (their ids repeat ids of the main dialog).
constexpr int IDC_PROGRESS_BAR = 1013;
constexpr int IDC_PROGRESS_CANCEL = 1014;
constexpr int IDC_PROGRESS_LABEL = 1033;
