// Pictures of more than 8 bits per channel, loaded and converted as the user does: each
// gives the art of its 8-bit form; a picture with no such form gives a message.
#include "app/layout_id_table.h"
#include "tests/road/art_checks.h"
#include "tests/road/road_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace {

using ::testing::ElementsAre;

// Everything a run leaves behind, to compare two runs byte for byte.
struct Art {
    int cols = 0;
    int rows = 0;
    std::string chars;
    std::vector<DWORD> colours;
    std::vector<BYTE> pixels;
    bool operator==(const Art&) const = default;
};

// The photograph's byte at (x, y) for channel 0 (grey or red), 1 (green) or 2 (blue).
BYTE PhotoByte(const fipImage& photo, unsigned x, unsigned y, int channel) {
    const BYTE* line = photo.getScanLine(y);
    if (photo.getBitsPerPixel() == 8) {
        return line[x];
    }
    const int offsets[] = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE};
    return line[x * 3 + offsets[channel]];
}

// A deep sample for every channel, from the photograph with a fine pattern added, so that
// many samples lie either side of a rounding step; the samples stay in the lower four
// fifths of the type's range, so a picture stretched to its own range would differ too.
// The 8-bit form takes each sample's place in the whole range, rounded.
template <typename Sample> struct DeepPicture {
    using Limits = std::numeric_limits<Sample>;
    static constexpr double kRange = double(Limits::max()) - double(Limits::min());

    static Sample SampleAt(const fipImage& photo, unsigned x, unsigned y, int channel) {
        const double level =
            (PhotoByte(photo, x, y, channel) * 200.0 + (x * 37 + y * 11 + channel * 5) % 200) /
            65535.0;
        return static_cast<Sample>(double(Limits::min()) + std::floor(level * kRange));
    }
    static BYTE ByteOf(Sample sample) {
        return static_cast<BYTE>(
            std::lround((double(sample) - double(Limits::min())) * 255.0 / kRange));
    }

    // channels: 1 grey, 3 RGB, 4 RGB with an opaque alpha.
    static void Make(const fipImage& photo, FREE_IMAGE_TYPE type, int channels, fipImage& deep,
                     fipImage& eightBit) {
        const unsigned w = photo.getWidth();
        const unsigned h = photo.getHeight();
        deep.setSize(type, w, h, channels * 8 * sizeof(Sample));
        eightBit.setSize(FIT_BITMAP, w, h, channels * 8);
        if (channels == 1) {
            RGBQUAD* palette = eightBit.getPalette();
            for (int i = 0; i < 256; ++i) {
                palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
            }
        }
        const int offsets[] = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE, FI_RGBA_ALPHA};
        for (unsigned y = 0; y < h; ++y) {
            auto* samples = reinterpret_cast<Sample*>(deep.getScanLine(y));
            BYTE* bytes = eightBit.getScanLine(y);
            for (unsigned x = 0; x < w; ++x) {
                for (int c = 0; c < channels; ++c) {
                    // FIRGB16 and FIRGBA16 hold red, green, blue, alpha in that order.
                    const Sample s = c == 3 ? Limits::max() : SampleAt(photo, x, y, c);
                    samples[x * channels + c] = s;
                    bytes[x * channels + (channels == 1 ? 0 : offsets[c])] = ByteOf(s);
                }
            }
        }
    }
};

class DeepPictureTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        ASSERT_TRUE(photo.load(TestPicture("chelsea.png").c_str()));
        ASSERT_TRUE(photo.rescale(240, 160, FILTER_BILINEAR));
        grey = photo;
        ASSERT_TRUE(grey.convertToGrayscale());
        SelectMode(IDC_MODE_SPARSE_COLOR);
    }

    std::string Save(fipImage& image, const char* name, int flags = 0) {
        const std::string path = dir.File(name);
        EXPECT_TRUE(image.save(path.c_str(), flags)) << name;
        return path;
    }

    // Loads path as the user does, checks it arrived as type, and converts it.
    Art LoadAndConvert(const std::string& path, FREE_IMAGE_TYPE type) {
        Load(path);
        EXPECT_NE(Input(), nullptr) << path;
        if (Input() == nullptr) {
            return {};
        }
        EXPECT_EQ(Input()->getImageType(), type) << path;
        const std::vector<BYTE> loaded = PixelBytes(*Input());
        Click(IDC_CONVERT);
        EXPECT_EQ(Input()->getImageType(), type) << "the input stays as loaded";
        EXPECT_EQ(PixelBytes(*Input()), loaded) << "the input stays as loaded";
        return Recorded();
    }

    Art Recorded() {
        Art art;
        art.cols = dlg.m_nCols;
        art.rows = dlg.m_nRows;
        art.chars = GridText(dlg.m_pCharGrid, dlg.m_nCols, dlg.m_nRows);
        if (dlg.m_pColorGrid != nullptr) {
            art.colours.assign(dlg.m_pColorGrid, dlg.m_pColorGrid + art.cols * art.rows);
        }
        if (Output() != nullptr) {
            art.pixels = PixelBytes(*Output());
        }
        return art;
    }

    void ExpectSameArt(const std::string& deep, FREE_IMAGE_TYPE type, const std::string& reference,
                       FREE_IMAGE_TYPE referenceType) {
        SCOPED_TRACE(deep);
        const Art expected = LoadAndConvert(reference, referenceType);
        ASSERT_GT(expected.chars.find_first_not_of(' '), 0u) << "the reference art is blank";
        const Art made = LoadAndConvert(deep, type);
        EXPECT_EQ(made.cols, expected.cols);
        EXPECT_EQ(made.chars, expected.chars);
        EXPECT_TRUE(made == expected);
        EXPECT_TRUE(answer.messages.empty()) << testing::PrintToString(answer.messages);
    }

    template <typename Sample>
    void ExpectArtOfEightBitForm(const char* name, FREE_IMAGE_TYPE type, int channels) {
        fipImage deep;
        fipImage eightBit;
        DeepPicture<Sample>::Make(channels == 1 ? grey : photo, type, channels, deep, eightBit);
        const std::string reference = std::string(name) + ".8bit.png";
        ExpectSameArt(Save(deep, name), type, Save(eightBit, reference.c_str()), FIT_BITMAP);
    }

    fipImage photo;
    fipImage grey;
};

TEST_F(DeepPictureTest, IntegerSamplesGiveTheArtOfTheirEightBitForm) {
    ExpectArtOfEightBitForm<std::uint16_t>("grey16.png", FIT_UINT16, 1);
    ExpectArtOfEightBitForm<std::uint16_t>("grey16.tif", FIT_UINT16, 1);
    ExpectArtOfEightBitForm<std::uint16_t>("rgb48.tif", FIT_RGB16, 3);
    ExpectArtOfEightBitForm<std::uint16_t>("rgba64.png", FIT_RGBA16, 4);
    ExpectArtOfEightBitForm<std::int16_t>("signed16.tif", FIT_INT16, 1);
    ExpectArtOfEightBitForm<std::uint32_t>("grey32.tif", FIT_UINT32, 1);
    ExpectArtOfEightBitForm<std::int32_t>("signed32.tif", FIT_INT32, 1);
}

// Float samples up to 8 times white, as a high-dynamic-range picture holds them.
fipImage Bright(const fipImage& source, const std::function<BOOL(fipImage&)>& toFloats) {
    fipImage bright(source);
    toFloats(bright);
    const unsigned floats = bright.getBitsPerPixel() / 32;
    for (unsigned y = 0; y < bright.getHeight(); ++y) {
        auto* value = reinterpret_cast<float*>(bright.getScanLine(y));
        for (unsigned i = 0; i < bright.getWidth() * floats; ++i) {
            value[i] *= 8.0f;
        }
    }
    return bright;
}

const auto kToColours = [](fipImage& image) { return image.convertToRGBF(); };

// The library's own tone mapping, saved at 8 bits per channel.
std::string ToneMappedCopy(const std::string& path, const std::string& target) {
    fipImage loaded;
    fipImage mapped;
    if (!loaded.load(path.c_str())) {
        return {};
    }
    mapped = FreeImage_ToneMapping(loaded, FITMO_DRAGO03);
    return mapped.save(target.c_str()) ? target : std::string();
}

TEST_F(DeepPictureTest, FloatSamplesGiveTheArtOfTheirToneMappedForm) {
    fipImage colour = Bright(photo, kToColours);
    const std::string hdr = Save(colour, "bright.hdr");
    ExpectSameArt(hdr, FIT_RGBF, ToneMappedCopy(hdr, dir.File("bright.hdr.png")), FIT_BITMAP);

    fipImage withAlpha(colour);
    ASSERT_TRUE(withAlpha.convertToType(FIT_RGBAF, FALSE));
    const std::string exr = Save(withAlpha, "bright.exr", EXR_FLOAT);
    ExpectSameArt(exr, FIT_RGBAF, ToneMappedCopy(exr, dir.File("bright.exr.png")), FIT_BITMAP);
}

// One-channel floats keep their highlights: the same greys as RGB floats, and as doubles,
// give the same art.
TEST_F(DeepPictureTest, FloatGreysGiveTheArtOfTheSameColours) {
    fipImage floats = Bright(grey, [](fipImage& image) { return image.convertToFloat(); });
    fipImage colours = Bright(grey, kToColours);
    fipImage doubles(floats);
    ASSERT_TRUE(doubles.convertToType(FIT_DOUBLE, FALSE));
    const std::string floatTiff = Save(floats, "grey-float.tif");
    ExpectSameArt(floatTiff, FIT_FLOAT, Save(colours, "rgb-float.tif"), FIT_RGBF);
    ExpectSameArt(Save(doubles, "grey-double.tif"), FIT_DOUBLE, floatTiff, FIT_FLOAT);
}

// Calls visit with every colour sample of a float picture; alpha is left out.
template <typename Visit> void ForEachColourSample(fipImage& picture, const Visit& visit) {
    const unsigned channels = picture.getBitsPerPixel() / 32;
    const unsigned colours = std::min(channels, 3u);
    for (unsigned y = 0; y < picture.getHeight(); ++y) {
        auto* pixel = reinterpret_cast<float*>(picture.getScanLine(y));
        for (unsigned x = 0; x < picture.getWidth(); ++x, pixel += channels) {
            for (unsigned c = 0; c < colours; ++c) {
                visit(x, y, c, pixel[c]);
            }
        }
    }
}

// A float sample that is not finite stands for a finite one of the same picture: NaN for
// 0, +Inf for the largest sample of any colour channel and -Inf for the smallest. The
// samples are lifted off 0, so that the three stand-ins differ; the odd value fills one
// channel of a block, so that a wrong stand-in shows in the block's cells.
TEST_F(DeepPictureTest, NonFiniteFloatSamplesGiveTheArtOfTheirFiniteStandIns) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        FREE_IMAGE_TYPE type;
        int flags;
    } formats[] = {{"rgb-float.tif", FIT_RGBF, 0},
                   {"grey.pfm", FIT_FLOAT, 0},
                   {"rgba.exr", FIT_RGBAF, EXR_FLOAT}};
    const struct {
        const char* name;
        float odd;
    } kinds[] = {
        {"plus-inf", inf}, {"minus-inf", -inf}, {"nan", std::numeric_limits<float>::quiet_NaN()}};
    for (const auto& format : formats) {
        fipImage lifted = format.type == FIT_FLOAT
                              ? Bright(grey, [](fipImage& image) { return image.convertToFloat(); })
                              : Bright(photo, kToColours);
        ASSERT_TRUE(lifted.convertToType(format.type, FALSE));
        float least = inf;
        float greatest = -inf;
        ForEachColourSample(lifted, [&](unsigned, unsigned, unsigned, float& value) {
            value += 0.5f;
            least = std::min(least, value);
            greatest = std::max(greatest, value);
        });
        ASSERT_GT(least, 0.0f);
        const unsigned channel = format.type == FIT_FLOAT ? 0 : 1;
        const auto stamp = [channel](fipImage& picture, float value) {
            ForEachColourSample(picture, [&](unsigned x, unsigned y, unsigned c, float& sample) {
                if (x >= 100 && x < 140 && y >= 60 && y < 100 && c == channel) {
                    sample = value;
                }
            });
        };
        for (const auto& kind : kinds) {
            const float standIn = std::isnan(kind.odd) ? 0.0f : kind.odd > 0 ? greatest : least;
            fipImage odd(lifted);
            stamp(odd, kind.odd);
            fipImage reference(lifted);
            stamp(reference, standIn);
            const std::string name = std::string(kind.name) + "." + format.name;
            const std::string referenceName = "stand-in." + name;
            ExpectSameArt(Save(odd, name.c_str(), format.flags), format.type,
                          Save(reference, referenceName.c_str(), format.flags), format.type);
        }
    }
}

TEST_F(DeepPictureTest, ComplexSamplesGiveTheMessageAndKeepThePreviousArt) {
    Load(TestPicture("coffee.png"));
    Click(IDC_CONVERT);
    ASSERT_NE(dlg.m_pColorGrid, nullptr);
    fipImage complex(grey);
    ASSERT_TRUE(complex.convertToType(FIT_COMPLEX, FALSE));
    Load(Save(complex, "complex.tif"));
    ASSERT_NE(Input(), nullptr);
    ASSERT_EQ(Input()->getImageType(), FIT_COMPLEX);
    Wait(450); // the output pane's placeholder
    const Art before = Recorded();
    ASSERT_FALSE(before.pixels.empty());

    answer.messages.clear();
    Click(IDC_CONVERT);
    EXPECT_THAT(answer.messages, ElementsAre("Unable to convert this image."));
    EXPECT_TRUE(Recorded() == before);
    for (int id : LayoutIdTable) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    EXPECT_EQ(dlg.m_pProgressDlg, nullptr);
}

} // namespace
