// Drawing from several threads at once, as the conversion's bands do: each thread draws
// through a device context of its own, into a DIB section over its own rows of one shared
// picture, with a font it makes meanwhile and one shared font, and copies blocks from one
// shared source context. The picture equals the one drawn band after band on one thread.
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <thread>
#include <vector>

namespace {

constexpr int kBands = 8;
constexpr int kWidth = 96;
constexpr int kBandHeight = 20;

BITMAPINFO Info(int width, int height, int bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// What every band reads: a font and a context holding an 8-bit section with text on it.
class SharedSource {
public:
    SharedSource() {
        hFont = CreateFontA(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                            FIXED_PITCH | FF_MODERN, nullptr);
        hDC = CreateCompatibleDC(nullptr);
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[256];
        } info{Info(32, 16, 8).bmiHeader, {}};
        for (int i = 0; i < 256; ++i) {
            info.colors[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 0, 0};
        }
        void* pBits = nullptr;
        hBitmap = CreateDIBSection(hDC, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                   &pBits, nullptr, 0);
        hOldBitmap = SelectObject(hDC, hBitmap);
        hOldFont = SelectObject(hDC, hFont);
        RECT all = {0, 0, 32, 16};
        FillRect(hDC, &all, CreateSolidBrush(RGB(200, 200, 200)));
        DrawTextA(hDC, "Ab3", 3, &all, DT_LEFT);
    }
    ~SharedSource() {
        SelectObject(hDC, hOldFont);
        SelectObject(hDC, hOldBitmap);
        DeleteDC(hDC);
        DeleteObject(hBitmap);
        DeleteObject(hFont);
    }
    SharedSource(const SharedSource&) = delete;
    SharedSource& operator=(const SharedSource&) = delete;

    HFONT hFont = nullptr;
    HDC hDC = nullptr;

private:
    HBITMAP hBitmap = nullptr;
    HGDIOBJ hOldBitmap = nullptr;
    HGDIOBJ hOldFont = nullptr;
};

void DrawBand(const SharedSource& source, BYTE* pPicture, int band) {
    const BITMAPINFO info = Info(kWidth, kBandHeight, 32);
    // Bottom-up rows: band 0, at the top, lies last in memory.
    BYTE* pRows = pPicture + static_cast<size_t>(kBands - 1 - band) * kWidth * 4 * kBandHeight;
    HBITMAP hSection = CreateDIBSectionOnBits(&info, pRows);
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOldBitmap = SelectObject(hDC, hSection);
    HFONT hOwnFont = CreateFontA(9 + band % 4, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 PROOF_QUALITY, FIXED_PITCH | FF_MODERN, nullptr);
    HGDIOBJ hOldFont = SelectObject(hDC, hOwnFont);
    RECT all = {0, 0, kWidth, kBandHeight};
    FillRect(hDC, &all, CreateSolidBrush(RGB(band * 30, 255, 0)));
    for (int x = 0; x < kWidth; x += 8) {
        const char code = static_cast<char>('0' + (x / 8 + band) % 40);
        RECT cell = {x, 0, x + 8, kBandHeight};
        SetTextColor(hDC, RGB(x, band * 20, 255 - x));
        SetBkColor(hDC, RGB(255 - x, 0, band * 10));
        SelectObject(hDC, (x / 8) % 2 == 0 ? hOwnFont : source.hFont);
        DrawTextA(hDC, &code, 1, &cell, DT_CENTER | DT_VCENTER);
        BitBlt(hDC, x, kBandHeight - 6, 6, 6, source.hDC, (x + band) % 26, band % 10, SRCCOPY);
    }
    SelectObject(hDC, hOldFont);
    SelectObject(hDC, hOldBitmap);
    DeleteDC(hDC);
    DeleteObject(hSection);
    DeleteObject(hOwnFont);
}

TEST(GdiThreads, BandsDrawnAtOnceEqualBandsDrawnInTurn) {
    const SharedSource source;
    const size_t size = static_cast<size_t>(kWidth) * 4 * kBandHeight * kBands;
    std::vector<BYTE> inTurn(size, 0x55);
    for (int band = 0; band < kBands; ++band) {
        DrawBand(source, inTurn.data(), band);
    }
    std::vector<BYTE> atOnce(size, 0x55);
    std::latch start(kBands);
    std::vector<std::thread> threads;
    for (int band = 0; band < kBands; ++band) {
        threads.emplace_back([&, band] {
            start.arrive_and_wait();
            DrawBand(source, atOnce.data(), band);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_TRUE(atOnce == inTurn);
    EXPECT_NE(std::count(inTurn.begin(), inTurn.end(), 0x55), static_cast<long>(size));
}

} // namespace
