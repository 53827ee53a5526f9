#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A BITMAPINFO with a grey colour table of 256 entries.
class Info {
public:
    Info(int width, int height, int bits) : m_storage(sizeof(BITMAPINFOHEADER) + 1024) {
        BITMAPINFOHEADER& h = get()->bmiHeader;
        h.biSize = sizeof(BITMAPINFOHEADER);
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bits);
        h.biCompression = BI_RGB;
        for (int i = 0; i < 256; ++i) {
            const BYTE v = static_cast<BYTE>(i);
            get()->bmiColors[i] = {v, v, v, 0};
        }
    }
    BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(m_storage.data()); }

private:
    std::vector<BYTE> m_storage;
};

// A memory DC holding a fresh DIB section (height > 0: bottom-up); freed at the end.
class Canvas {
public:
    Canvas(int width, int height, int bits) : m_width(width), m_height(height), m_bits(bits) {
        Info info(width, height, bits);
        hDC = CreateCompatibleDC(nullptr);
        hBitmap = CreateDIBSection(hDC, info.get(), DIB_RGB_COLORS, &pBits, nullptr, 0);
        hOld = SelectObject(hDC, hBitmap);
    }
    ~Canvas() {
        SelectObject(hDC, hOld);
        DeleteObject(hBitmap);
        DeleteDC(hDC);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The stored byte(s) of pixel (x, y), y from the top.
    const BYTE* Pixel(int x, int y) const {
        const int stride = ((m_width * m_bits + 31) / 32) * 4;
        return static_cast<const BYTE*>(pBits) + (m_height - 1 - y) * stride + x * m_bits / 8;
    }
    COLORREF At(int x, int y) const {
        const BYTE* p = Pixel(x, y);
        return m_bits == 8 ? RGB(*p, *p, *p) : RGB(p[2], p[1], p[0]);
    }
    // One character per pixel: '#' black, '.' white, '?' anything else.
    std::string Picture() const {
        std::string text;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                text += At(x, y) == kBlack ? '#' : At(x, y) == kWhite ? '.' : '?';
            }
            text += '\n';
        }
        return text;
    }

    HDC hDC = nullptr;
    HBITMAP hBitmap = nullptr;
    HGDIOBJ hOld = nullptr;
    void* pBits = nullptr;

private:
    int m_width, m_height, m_bits;
};

class Font {
public:
    explicit Font(int height)
        : handle(CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                             FIXED_PITCH | FF_MODERN, nullptr)) {}
    ~Font() { DeleteObject(handle); }
    HFONT handle;
};

TEST(DeviceContext, StartsWithBlackTextOnWhiteAndHandsBackWhatWasSelected) {
    HDC hDC = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetTextColor(hDC, RGB(1, 2, 3)), kBlack);
    EXPECT_EQ(SetTextColor(hDC, kBlack), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(hDC, RGB(4, 5, 6)), kWhite);

    Info info(4, 4, 32);
    HBITMAP hBitmap = CreateDIBSection(hDC, info.get(), DIB_RGB_COLORS, nullptr, nullptr, 0);
    HGDIOBJ hDefault = SelectObject(hDC, hBitmap);
    EXPECT_NE(hDefault, nullptr) << "a memory context holds a default bitmap";
    EXPECT_EQ(SelectObject(hDC, hDefault), hBitmap);

    Font font(10);
    ASSERT_NE(font.handle, nullptr);
    HGDIOBJ hDefaultFont = SelectObject(hDC, font.handle);
    EXPECT_NE(hDefaultFont, nullptr);
    EXPECT_EQ(SelectObject(hDC, hDefaultFont), font.handle);
    EXPECT_TRUE(DeleteDC(hDC));
    EXPECT_TRUE(DeleteObject(hBitmap));
}

TEST(DeviceContext, SelectedBitmapIsNotDeletedNorSelectedTwice) {
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    Info info(4, 4, 8);
    HBITMAP hBitmap = CreateDIBSection(first, info.get(), DIB_RGB_COLORS, nullptr, nullptr, 0);
    HGDIOBJ hOld = SelectObject(first, hBitmap);
    EXPECT_EQ(SelectObject(second, hBitmap), nullptr);
    EXPECT_FALSE(DeleteObject(hBitmap));
    SelectObject(first, hOld);
    EXPECT_TRUE(DeleteObject(hBitmap));
    DeleteDC(first);
    DeleteDC(second);
}

TEST(DeviceContext, FontDeletedWhileSelectedServesUntilTheLastContextLetsGo) {
    HFONT hFont =
        CreateFontA(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH | FF_MODERN, nullptr);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HGDIOBJ hDefault = SelectObject(first, hFont);
    SelectObject(second, hFont);
    SelectObject(second, hDefault);
    EXPECT_TRUE(DeleteObject(hFont));
    EXPECT_FALSE(DeleteObject(hFont)) << "deleted once only";
    // The first context still measures with it, also after selecting it out and in again.
    RECT cell = {0, 0, 0, 0};
    EXPECT_EQ(DrawTextA(first, "W", 1, &cell, DT_CALCRECT), 12);
    EXPECT_EQ(SelectObject(first, hDefault), hFont);
    EXPECT_EQ(SelectObject(first, hFont), hDefault);
    EXPECT_EQ(DrawTextA(first, "W", 1, &cell, DT_CALCRECT), 12);
    DeleteDC(second);
    DeleteDC(first); // the last one: the leak checker sees the font freed
}

TEST(DibSection, EmptySizesFailAndRowsRunBottomUp) {
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}}) {
        Info info(w, h, 8);
        void* pBits = &info;
        EXPECT_EQ(CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &pBits, nullptr, 0),
                  nullptr);
        EXPECT_EQ(pBits, nullptr);
    }
    Canvas canvas(5, 3, 32);
    const RECT top = {0, 0, 5, 1};
    HBRUSH hBrush = CreateSolidBrush(RGB(10, 20, 30));
    EXPECT_EQ(FillRect(canvas.hDC, &top, hBrush), 1);
    EXPECT_TRUE(DeleteObject(hBrush));
    // The top row is the last row in memory; pixels are blue, green, red, 0.
    const BYTE* last = static_cast<const BYTE*>(canvas.pBits) + 2 * 5 * 4;
    EXPECT_EQ((std::vector<BYTE>(last, last + 4)), (std::vector<BYTE>{30, 20, 10, 0}));
    EXPECT_EQ(static_cast<const BYTE*>(canvas.pBits)[0], 0) << "bottom row untouched";
}

// A section over the caller's memory draws into it and leaves it behind when deleted.
TEST(DibSection, OnLentBitsDrawsIntoThemAndFreesNothing) {
    Info info(5, 3, 32);
    std::vector<BYTE> pixels(5 * 3 * 4, 0x77);
    HBITMAP hBitmap = CreateDIBSectionOnBits(info.get(), pixels.data());
    ASSERT_NE(hBitmap, nullptr);
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, hBitmap);
    const RECT top = {1, 0, 2, 1};
    HBRUSH hBrush = CreateSolidBrush(RGB(10, 20, 30));
    EXPECT_EQ(FillRect(hDC, &top, hBrush), 1);
    DeleteObject(hBrush);
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    EXPECT_TRUE(DeleteObject(hBitmap));
    const BYTE* topPixel = pixels.data() + 2 * 5 * 4 + 4;
    EXPECT_EQ((std::vector<BYTE>(topPixel, topPixel + 4)), (std::vector<BYTE>{30, 20, 10, 0}));
    EXPECT_EQ(pixels[0], 0x77) << "the rest untouched";

    EXPECT_EQ(CreateDIBSectionOnBits(info.get(), nullptr), nullptr);
    Info unsupported(5, 3, 24);
    EXPECT_EQ(CreateDIBSectionOnBits(unsupported.get(), pixels.data()), nullptr);
}

TEST(DibSection, ReadsBackAsPaletteIndicesOrColoursInEitherRowOrder) {
    Canvas canvas(4, 2, 8);
    const RECT left = {0, 0, 2, 2};
    FillRect(canvas.hDC, &left, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Column 3 of the bottom row stays black; column 2 of the top row gets grey 128.
    const RECT grey = {2, 0, 3, 1};
    HBRUSH hBrush = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(canvas.hDC, &grey, hBrush);
    DeleteObject(hBrush);
    SelectObject(canvas.hDC, canvas.hOld);

    Info topDown(4, -2, 8);
    std::vector<BYTE> indices(8, 99);
    EXPECT_EQ(
        GetDIBits(canvas.hDC, canvas.hBitmap, 0, 2, indices.data(), topDown.get(), DIB_PAL_COLORS),
        2);
    const BYTE p = kPaperPaletteIndex;
    EXPECT_EQ(indices, (std::vector<BYTE>{p, p, 8, 0, p, p, 0, 0}));

    Info bottomUp(4, 2, 32);
    std::vector<BYTE> colours(32, 99);
    EXPECT_EQ(
        GetDIBits(canvas.hDC, canvas.hBitmap, 0, 2, colours.data(), bottomUp.get(), DIB_RGB_COLORS),
        2);
    EXPECT_EQ(colours[0], 255) << "bottom row first";
    EXPECT_EQ((std::vector<BYTE>(colours.begin() + 24, colours.begin() + 28)),
              (std::vector<BYTE>{128, 128, 128, 0}));
    SelectObject(canvas.hDC, canvas.hBitmap);
}

TEST(DibSection, ColourTableDecidesWhatIndicesShow) {
    Canvas canvas(2, 1, 8);
    const RGBQUAD red = {0, 0, 255, 0};
    EXPECT_EQ(SetDIBColorTable(canvas.hDC, 0, 1, &red), 1u);
    Canvas target(2, 1, 32);
    EXPECT_TRUE(BitBlt(target.hDC, 0, 0, 2, 1, canvas.hDC, 0, 0, SRCCOPY));
    EXPECT_EQ(target.At(0, 0), RGB(255, 0, 0));
}

// The face is built in, so its advance at each height is the same on every machine.
TEST(Text, MeasuresTheAdvanceAndTheCellHeight) {
    for (auto [height, advance] : {std::pair{6, 3}, {9, 5}, {13, 7}, {22, 11}}) {
        Font font(height);
        HDC hDC = CreateCompatibleDC(nullptr);
        SelectObject(hDC, font.handle);
        RECT one = {0, 0, 0, 0};
        EXPECT_EQ(DrawTextA(hDC, "M", 1, &one, DT_CALCRECT), height);
        EXPECT_EQ(one.bottom, height);
        EXPECT_EQ(one.right, advance) << height;
        RECT three = {0, 0, 0, 0};
        DrawTextA(hDC, "M\0i", 3, &three, DT_CALCRECT);
        EXPECT_EQ(three.right, 3 * one.right) << "fixed pitch; a zero byte is a character";
        DeleteDC(hDC);
    }
}

// A context that holds no font of its own measures and draws as a font asked for with
// height 0 does, so that text drawn with it is never zero wide.
TEST(Text, WithoutAFontDrawsInTheDefaultFont) {
    Font standard(0);
    std::string pictures[2];
    for (int i = 0; i < 2; ++i) {
        Canvas canvas(24, 20, 32);
        HGDIOBJ hOld = i == 0 ? nullptr : SelectObject(canvas.hDC, standard.handle);
        RECT rect = {0, 0, 0, 0};
        EXPECT_EQ(DrawTextA(canvas.hDC, "A", 1, &rect, DT_CALCRECT), 16);
        EXPECT_EQ(rect.right, 8);
        RECT draw = {0, 0, 24, 20};
        DrawTextA(canvas.hDC, "A", 1, &draw, 0);
        pictures[i] = canvas.Picture();
        if (hOld != nullptr) {
            SelectObject(canvas.hDC, hOld);
        }
    }
    EXPECT_NE(pictures[0].find('#'), std::string::npos) << pictures[0];
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST(Text, DrawsTopLeftClippedCentredAndOpaque) {
    Font font(12);
    HDC hMeasure = CreateCompatibleDC(nullptr);
    SelectObject(hMeasure, font.handle);
    RECT cell = {0, 0, 0, 0};
    DrawTextA(hMeasure, "W", 1, &cell, DT_CALCRECT);
    DeleteDC(hMeasure);
    const int advance = cell.right;

    auto draw = [&](RECT rect, UINT format, COLORREF ground) {
        auto canvas = std::make_unique<Canvas>(3 * advance, 24, 32);
        const RECT all = {0, 0, 3 * advance, 24};
        HBRUSH hBrush = CreateSolidBrush(ground);
        FillRect(canvas->hDC, &all, hBrush);
        DeleteObject(hBrush);
        HGDIOBJ hOld = SelectObject(canvas->hDC, font.handle);
        DrawTextA(canvas->hDC, "W", 1, &rect, format);
        SelectObject(canvas->hDC, hOld);
        return canvas;
    };
    const COLORREF blue = RGB(0, 0, 255);
    // Format 0 at the top-left: the cell takes the white background, the ink is black.
    auto plain = draw({0, 0, 3 * advance, 24}, DT_TOP | DT_LEFT, blue);
    int ink = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 3 * advance; ++x) {
            const bool inCell = x < advance && y < 12;
            const COLORREF pixel = plain->At(x, y);
            EXPECT_TRUE(inCell ? pixel == kBlack || pixel == kWhite : pixel == blue)
                << x << "," << y;
            ink += pixel == kBlack;
        }
    }
    EXPECT_GT(ink, 5);
    // DT_CENTER moves it by the free room; DT_VCENTER alone does not move it down.
    auto centred = draw({0, 0, 3 * advance, 24}, DT_CENTER | DT_VCENTER, blue);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < advance; ++x) {
            ASSERT_EQ(centred->At(x + advance, y), plain->At(x, y)) << x << "," << y;
        }
    }
    // Clipped to the rectangle.
    auto clipped = draw({0, 0, advance / 2, 6}, 0, blue);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 3 * advance; ++x) {
            if (x >= advance / 2 || y >= 6) {
                ASSERT_EQ(clipped->At(x, y), blue) << x << "," << y;
            }
        }
    }
}

// A single character drawn into a 32-bit bitmap takes a path of its own; it must give the
// pixels that the general one gives in an 8-bit bitmap, for every code and a few sizes.
// Also where the ink reaches beyond the character's advance, into or out of the rectangle.
TEST(Text, SingleCharactersLookTheSameAtEitherDepth) {
    for (int height : {6, 9, 15, 22}) {
        Font font(height);
        for (int code = 0; code < 256; ++code) {
            const char text = static_cast<char>(code);
            HDC hMeasure = CreateCompatibleDC(nullptr);
            SelectObject(hMeasure, font.handle);
            RECT cell = {0, 0, 0, 0};
            DrawTextA(hMeasure, &text, 1, &cell, DT_CALCRECT);
            DeleteDC(hMeasure);
            // Wide, a cell rounded up to four pixels as the art uses, and the bare advance.
            const int roundedUp = (cell.right + 3) / 4 * 4;
            for (const RECT rect :
                 {RECT{1, 2, 3 * height - 1, 2 * height}, RECT{2, 1, 2 + roundedUp, 1 + height},
                  RECT{3, 0, 3 + cell.right, height}}) {
                Canvas narrow(3 * height, 2 * height, 8);
                Canvas wide(3 * height, 2 * height, 32);
                for (Canvas* canvas : {&narrow, &wide}) {
                    // Grey ground, so that ink and paper both show where they land.
                    const RECT all = {0, 0, 3 * height, 2 * height};
                    HBRUSH hGrey = CreateSolidBrush(RGB(128, 128, 128));
                    FillRect(canvas->hDC, &all, hGrey);
                    DeleteObject(hGrey);
                    HGDIOBJ hOld = SelectObject(canvas->hDC, font.handle);
                    RECT target = rect;
                    DrawTextA(canvas->hDC, &text, 1, &target, DT_CENTER);
                    SelectObject(canvas->hDC, hOld);
                }
                ASSERT_EQ(wide.Picture(), narrow.Picture())
                    << "code " << code << " at " << height << " in " << rect.left << ".."
                    << rect.right;
            }
        }
    }
}

TEST(Paint, FloodFillStopsAtTheBorderColour) {
    Canvas canvas(7, 7, 8);
    // A white ring around the centre 3 x 3 of a black canvas, then a fill from the centre
    // with a grey brush.
    HBRUSH hWhite = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    for (RECT side : {RECT{1, 1, 6, 2}, RECT{1, 5, 6, 6}, RECT{1, 1, 2, 6}, RECT{5, 1, 6, 6}}) {
        FillRect(canvas.hDC, &side, hWhite);
    }
    HBRUSH hGrey = CreateSolidBrush(RGB(100, 100, 100));
    HGDIOBJ hOldBrush = SelectObject(canvas.hDC, hGrey);
    EXPECT_TRUE(FloodFill(canvas.hDC, 3, 3, kWhite));
    EXPECT_FALSE(FloodFill(canvas.hDC, 1, 1, kWhite)) << "starting on the border";
    SelectObject(canvas.hDC, hOldBrush);
    EXPECT_TRUE(DeleteObject(hGrey));
    EXPECT_EQ(canvas.Picture(), "#######\n"
                                "#.....#\n"
                                "#.???.#\n"
                                "#.???.#\n"
                                "#.???.#\n"
                                "#.....#\n"
                                "#######\n");
    EXPECT_EQ(*canvas.Pixel(3, 3), 100);
    // The default brush is white; a fresh section has no white pixel, so all of it fills.
    Canvas fresh(5, 4, 8);
    EXPECT_TRUE(FloodFill(fresh.hDC, 0, 0, kWhite));
    EXPECT_EQ(fresh.Picture(), ".....\n.....\n.....\n.....\n");
}

TEST(Paint, BrushesAreKnownFromOtherObjectsAndSurviveDeletionWhileSelected) {
    Canvas canvas(3, 1, 32);
    Font font(9);
    const RECT all = {0, 0, 3, 1};
    FillRect(canvas.hDC, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Handles of other kinds are no brushes: nothing is painted.
    EXPECT_EQ(FillRect(canvas.hDC, &all, reinterpret_cast<HBRUSH>(font.handle)), 0);
    EXPECT_EQ(FillRect(canvas.hDC, &all, reinterpret_cast<HBRUSH>(canvas.hBitmap)), 0);
    EXPECT_EQ(FillRect(canvas.hDC, &all, nullptr), 0);
    EXPECT_EQ(canvas.Picture(), "###\n");
    // A fresh context holds the stock white brush and hands it back.
    HBRUSH hRed = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ hDefault = SelectObject(canvas.hDC, hRed);
    EXPECT_EQ(hDefault, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(nullptr, hRed), nullptr);
    // Deleted while selected, the brush still paints its colour.
    EXPECT_TRUE(DeleteObject(hRed));
    EXPECT_TRUE(FloodFill(canvas.hDC, 0, 0, kWhite));
    EXPECT_EQ(canvas.At(2, 0), RGB(255, 0, 0));
    EXPECT_EQ(SelectObject(canvas.hDC, hDefault), hRed);
}

TEST(Paint, BlockTransferIsClippedToBothBitmaps) {
    Canvas source(3, 3, 8);
    FloodFill(source.hDC, 0, 0, kWhite);
    const RECT dot = {1, 1, 2, 2};
    FillRect(source.hDC, &dot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Canvas target(4, 4, 32);
    EXPECT_TRUE(BitBlt(target.hDC, 2, -1, 3, 3, source.hDC, 0, 0, SRCCOPY));
    // Source rows 1 and 2, columns 0 and 1, land at rows 0 and 1, columns 2 and 3.
    EXPECT_EQ(target.Picture(), "##.#\n"
                                "##..\n"
                                "####\n"
                                "####\n");
    EXPECT_FALSE(BitBlt(target.hDC, 0, 0, 3, 3, source.hDC, 0, 0, 0x00EE0086));
}

TEST(GdiObject, OwnsAndDeletesItsHandle) {
    CFont font;
    EXPECT_EQ(font.GetSafeHandle(), nullptr);
    EXPECT_FALSE(font.Attach(nullptr));
    EXPECT_TRUE(font.Attach(CreateFontA(9, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                                        PROOF_QUALITY, FIXED_PITCH | FF_MODERN, nullptr)));
    EXPECT_NE(static_cast<HFONT>(font), nullptr);
    EXPECT_TRUE(font.DeleteObject());
    EXPECT_EQ(font.GetSafeHandle(), nullptr);
    EXPECT_FALSE(font.DeleteObject());
}

} // namespace
