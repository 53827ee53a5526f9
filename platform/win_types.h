// Basic Windows-style types that the program's code is written against.
// FreeImage already defines BOOL, BYTE, WORD, DWORD, LONG, RGBQUAD and the
// BITMAPINFO family on this platform, so those come from there.
#pragma once

#include <FreeImage.h>

#include <cstdint>

using UINT = unsigned int;
using INT = int;
using CHAR = char;
using VARTYPE = unsigned short;
using DISPID = long;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using INT_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPVOID = void*;

// Each handle is a pointer to a distinct incomplete struct, so one handle type does not convert to
// another and mixing them fails to compile, while nullptr fits any of them.
#define GC_DECLARE_HANDLE(name)                                                                    \
    struct name##__;                                                                               \
    using name = name##__*

GC_DECLARE_HANDLE(HWND);
GC_DECLARE_HANDLE(HDC);
GC_DECLARE_HANDLE(HBITMAP);
GC_DECLARE_HANDLE(HFONT);
GC_DECLARE_HANDLE(HBRUSH);
GC_DECLARE_HANDLE(HPEN);
GC_DECLARE_HANDLE(HICON);
GC_DECLARE_HANDLE(HMENU);
GC_DECLARE_HANDLE(HINSTANCE);
GC_DECLARE_HANDLE(HTREEITEM);
using HCURSOR = HICON;
using HGDIOBJ = void*;
using HANDLE = void*;

#undef GC_DECLARE_HANDLE

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};

// Red goes in the low byte, green in the next and blue in the third, with the top byte 0; e.g.
// RGB(1, 2, 3) is 0x030201. The three Get functions below undo this.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// LOWORD takes bits 0 to 15 and HIWORD bits 16 to 31; any higher bits of a 64-bit value are
// dropped.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// Packs lo into the low 16 bits and hi into the next 16, the reverse of LOWORD and HIWORD.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
