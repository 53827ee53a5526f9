// The raster drawing calls that the engine makes: memory device contexts, DIB sections,
// fonts, text, block transfers, fills and brushes. Pixels live in plain memory, so every
// call works without a display and from any thread on objects that thread owns.
#pragma once

#include "platform/win_types.h"

// Bitmap compression and colour-table usage.
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// Raster operation of BitBlt; only the plain copy is offered.
constexpr DWORD SRCCOPY = 0x00CC0020;

// DrawTextA formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;

// CreateFontA arguments.
constexpr int FW_NORMAL = 400;
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD PROOF_QUALITY = 2;
constexpr DWORD FIXED_PITCH = 0x01;
constexpr DWORD FF_MODERN = 0x30;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;

// The index of white in every memory device context's logical palette, which is what
// GetDIBits with DIB_PAL_COLORS gives for paper (black is index 0). Glyph copies hold it
// as their paper value. It must stay small: a flat white image cell scores the glyph's
// mean / 255, and such cells stay blank at the default threshold 0.300 only while that
// is at most 0.300, i.e. for any value up to 76.
constexpr BYTE kPaperPaletteIndex = 15;

HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
HDC CreateCompatibleDC(HDC hDC);
BOOL DeleteDC(HDC hDC);

HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject);
BOOL DeleteObject(HGDIOBJ hObject);
HGDIOBJ GetStockObject(int nIndex);

COLORREF SetTextColor(HDC hDC, COLORREF color);
COLORREF SetBkColor(HDC hDC, COLORREF color);

HBITMAP CreateDIBSection(HDC hDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                         HANDLE hSection, DWORD offset);
// A DIB section that draws into pvBits, laid out as pbmi says (DIB_RGB_COLORS): memory that
// the caller owns and keeps until the section is deleted. Null for a format not offered.
HBITMAP CreateDIBSectionOnBits(const BITMAPINFO* pbmi, void* pvBits);
UINT SetDIBColorTable(HDC hDC, UINT iStart, UINT cEntries, const RGBQUAD* prgbq);
int GetDIBits(HDC hDC, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits,
              const BITMAPINFO* lpbmi, UINT usage);

HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                  DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                  DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                  LPCSTR pszFaceName);
int DrawTextA(HDC hDC, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
HBRUSH CreateSolidBrush(COLORREF color);
int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
BOOL FloodFill(HDC hdc, int x, int y, COLORREF color);
