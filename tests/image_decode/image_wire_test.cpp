// The answer's writer and reader over a socket pair: well-formed answers come back pixel
// for pixel, shown from a read-only mapping, and every inconsistency is refused.
#include <FreeImagePlus.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "platform/image_decode/answer_reader.h"
#include "platform/image_decode/answer_writer.h"
#include "tests/image_decode/picture_support.h"

namespace image_decode {
namespace {

// The default pixel bound for ReadImage, 1,048,576 pixels; a picture of exactly the bound is
// accepted.
constexpr std::uint64_t kBound = 1 << 20;

// The two messages of an answer, as bytes, and the pixels' memory.
struct Answer {
    // The WireHeader's raw bytes, sent as the first message.
    std::vector<std::uint8_t> header;
    // The second message. Its start repeats the header, since edits at header offsets reach it,
    // and it ends with the palette.
    std::vector<std::uint8_t> picture;
    // The memory file sent alongside the picture message.
    UniqueFd pixels;
};

// Builds both messages as the writer would, in the order describe, make, seal; Seal is applied
// here because the test then sends the raw bytes itself with SendMessage.
Answer AnswerFor(FIBITMAP* dib) {
    Answer answer;
    WireHeader header{};
    PictureMessage picture;
    EXPECT_TRUE(DescribeImage(dib, header));
    EXPECT_TRUE(MakePictureMessage(dib, header, picture));
    EXPECT_TRUE(Seal(picture.pixels.get()));
    // Copies the header by its in-memory bytes, so the offset constants below index the same
    // layout the reader parses.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&header);
    answer.header.assign(bytes, bytes + sizeof header);
    answer.picture = std::move(picture.bytes);
    answer.pixels = std::move(picture.pixels);
    return answer;
}

struct SocketPair {
    SocketPair() {
        int ends[2];
        // SOCK_SEQPACKET keeps each SendMessage a message of its own, so a header one byte short
        // or long arrives as it is, not merged with the next.
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
        ours.reset(ends[0]);
        theirs.reset(ends[1]);
    }
    UniqueFd ours;
    UniqueFd theirs;
};

// Sends answer on a fresh socket pair, closes the sending end and reads it back;
// receiving, this end takes what setUp asks for.
bool Read(const Answer& answer, fipWinImage& out, std::uint64_t bound = kBound,
          const std::function<void(int)>& setUp = {}) {
    SocketPair pair;
    // Runs on the receiving end before anything is sent, so a socket option it sets applies to
    // every message that arrives.
    if (setUp) {
        setUp(pair.ours.get());
    }
    {
        // Moving the sending end into this block closes it before reading, so the reader meets the
        // closed peer after the messages instead of waiting out its 5-second deadline.
        UniqueFd theirs = std::move(pair.theirs);
        // An empty vector skips its message, which lets cases drop either message.
        if (!answer.header.empty()) {
            EXPECT_TRUE(SendMessage(theirs.get(), answer.header.data(), answer.header.size()));
        }
        if (!answer.picture.empty()) {
            EXPECT_TRUE(SendMessage(theirs.get(), answer.picture.data(), answer.picture.size(),
                                    {answer.pixels.get()}));
        }
    }
    AnswerSocket socket(pair.ours.get(), AnswerSocket::Clock::now() + std::chrono::seconds(5));
    return ReadImage(socket, bound, out);
}

// A small picture of the given kind with every pixel byte and palette entry distinct.
fipImage Pattern(FREE_IMAGE_TYPE type, unsigned bpp, unsigned width, unsigned height,
                 unsigned red = 0, unsigned green = 0, unsigned blue = 0) {
    fipImage image(type, width, height, bpp);
    // A nonzero red mask reallocates with FreeImage_AllocateT, so 16-bit pictures carry their 565
    // or 555 masks.
    if (red != 0) {
        image = FreeImage_AllocateT(type, static_cast<int>(width), static_cast<int>(height),
                                    static_cast<int>(bpp), red, green, blue);
    }
    // Each of a row's getLine bytes gets the previous value plus 37, wrapping at 256. Since 37 is
    // odd, the first 256 bytes differ. Padding past getLine is left as allocated.
    std::uint8_t value = 1;
    for (unsigned y = 0; y < height; ++y) {
        BYTE* row = image.getScanLine(y);
        for (unsigned x = 0; x < image.getLine(); ++x) {
            row[x] = value += 37;
        }
    }
    // Writes the palette byte by byte over getPaletteSize bytes, with values i * 7 + 3 wrapping at
    // 256.
    auto* palette = reinterpret_cast<BYTE*>(image.getPalette());
    for (unsigned i = 0; i < image.getPaletteSize(); ++i) {
        palette[i] = static_cast<BYTE>(i * 7 + 3);
    }
    return image;
}

TEST(ImageWire, EveryPixelFormatComesBackUnchangedAndReadOnly) {
    struct Case {
        FREE_IMAGE_TYPE type;
        unsigned bpp;
        unsigned red, green, blue;
    };
    // Covers the palette depths 1, 4 and 8, both 16-bit mask layouts, 24 and 32 bits, and each
    // non-bitmap type.
    const Case cases[] = {
        {FIT_BITMAP, 1, 0, 0, 0},
        {FIT_BITMAP, 4, 0, 0, 0},
        {FIT_BITMAP, 8, 0, 0, 0},
        {FIT_BITMAP, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK},
        {FIT_BITMAP, 16, FI16_555_RED_MASK, FI16_555_GREEN_MASK, FI16_555_BLUE_MASK},
        {FIT_BITMAP, 24, 0, 0, 0},
        {FIT_BITMAP, 32, 0, 0, 0},
        {FIT_UINT16, 16, 0, 0, 0},
        {FIT_FLOAT, 32, 0, 0, 0},
        {FIT_DOUBLE, 64, 0, 0, 0},
        {FIT_RGB16, 48, 0, 0, 0},
        {FIT_RGBA16, 64, 0, 0, 0},
        {FIT_RGBF, 96, 0, 0, 0},
        {FIT_RGBAF, 128, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " bpp " << c.bpp);
        // Odd widths leave padding at the end of every row.
        fipImage sent = Pattern(c.type, c.bpp, 7, 3, c.red, c.green, c.blue);
        fipWinImage received;
        // At 7 pixels wide, a 24-bit line is 21 bytes padded to a pitch of 24, so each row's 3
        // padding bytes must travel without shifting the next row.
        ASSERT_TRUE(Read(AnswerFor(sent), received));
        ExpectSamePicture(received, sent);
        EXPECT_TRUE(received.hasPixelOwner());
        // "r--s" is the mapping's permission column: readable, not writable or executable, shared,
        // so the pixels are shown from the received memory file itself.
        EXPECT_EQ(MappingRights(received.accessPixels()), "r--s");
    }
}

// Offsets of the header fields in the answer.
constexpr std::size_t kType = 8, kWidth = 12, kHeight = 16, kBpp = 20, kPalette = 24, kRedMask = 28,
                      kPitch = 40, kReserved = 44, kPixelBytes = 48;

// Writes value's bytes at offset at in host order, like the header copy in AnswerFor; bytes must
// already hold at + sizeof value.
template <typename T> void Poke(std::vector<std::uint8_t>& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Edits made to the header in both messages, so that only its own consistency counts.
TEST(ImageWire, RefusesAnyInconsistentHeader) {
    // At 5 x 4 and 8 bits, a line is 5 bytes padded to a pitch of 8, so the pixel bytes are 32
    // with a 256-entry palette. Pitch 5 lacks the padding, pitch 12 suits another width, and 24
    // pixel bytes disagree.
    fipImage sent = Pattern(FIT_BITMAP, 8, 5, 4);
    using Edit = std::function<void(std::vector<std::uint8_t>&)>;
    const std::pair<const char*, Edit> cases[] = {
        {"magic", [](auto& b) { b[0] ^= 1; }},
        {"version", [](auto& b) { Poke<std::uint16_t>(b, 4, 1); }},
        {"header size", [](auto& b) { Poke<std::uint16_t>(b, 6, 48); }},
        {"unknown type", [](auto& b) { Poke<std::uint32_t>(b, kType, 99); }},
        {"depth unknown for its type", [](auto& b) { Poke<std::uint32_t>(b, kBpp, 12); }},
        {"depth of another type", [](auto& b) { Poke<std::uint32_t>(b, kType, FIT_FLOAT); }},
        {"zero width", [](auto& b) { Poke<std::uint32_t>(b, kWidth, 0); }},
        {"zero height", [](auto& b) { Poke<std::uint32_t>(b, kHeight, 0); }},
        {"width beyond int", [](auto& b) { Poke<std::uint32_t>(b, kWidth, 0x80000000u); }},
        {"palette count", [](auto& b) { Poke<std::uint32_t>(b, kPalette, 16); }},
        {"masks on an 8-bit picture", [](auto& b) { Poke<std::uint32_t>(b, kRedMask, 0xF800); }},
        {"pitch without padding", [](auto& b) { Poke<std::uint32_t>(b, kPitch, 5); }},
        {"pitch of another width", [](auto& b) { Poke<std::uint32_t>(b, kPitch, 12); }},
        {"reserved", [](auto& b) { Poke<std::uint32_t>(b, kReserved, 1); }},
        {"pixel bytes", [](auto& b) { Poke<std::uint64_t>(b, kPixelBytes, 24); }},
        // Taller by one row, with sizes that agree: the memory is a row short.
        {"taller than the memory",
         [](auto& b) {
             // Height 5 with pixel bytes 40 = 5 x 8 keeps the header's own sums right, so only the
             // memory file, still 32 bytes, shows the missing row.
             Poke<std::uint32_t>(b, kHeight, 5);
             Poke<std::uint64_t>(b, kPixelBytes, 40);
         }},
    };
    for (const auto& [name, edit] : cases) {
        Answer answer = AnswerFor(sent);
        // Editing both copies alike keeps them equal, so any refusal comes from the header's own
        // checks, not from the copies differing.
        edit(answer.header);
        edit(answer.picture);
        // Starts as a valid picture, so the case also shows that a refused read leaves out empty
        // instead of keeping its old picture.
        fipWinImage received(FIT_BITMAP, 2, 2, 24); // must be emptied
        EXPECT_FALSE(Read(answer, received)) << name;
        EXPECT_FALSE(received.isValid()) << name;
    }
}

TEST(ImageWire, RefusesMessagesOfTheWrongShape) {
    fipImage sent = Pattern(FIT_BITMAP, 8, 5, 4);
    using Edit = std::function<void(Answer&)>;
    // Each edit breaks one message's length or content. The header comes one byte short or long,
    // the header copy differs by one red-mask bit, the palette is a byte short or a byte over, or
    // a message passes kMaxMessageBytes.
    const std::pair<const char*, Edit> cases[] = {
        {"nothing", [](Answer& a) { a.header.clear(), a.picture.clear(); }},
        {"no header message", [](Answer& a) { a.header.clear(); }},
        {"no picture message", [](Answer& a) { a.picture.clear(); }},
        {"header message cut short", [](Answer& a) { a.header.pop_back(); }},
        {"header message too long", [](Answer& a) { a.header.push_back(0); }},
        {"headers differ", [](Answer& a) { a.picture[kRedMask] ^= 1; }},
        {"palette cut short", [](Answer& a) { a.picture.pop_back(); }},
        {"a byte too many", [](Answer& a) { a.picture.push_back(0); }},
        {"longer than any answer", [](Answer& a) { a.picture.resize(kMaxMessageBytes + 100); }},
    };
    for (const auto& [name, edit] : cases) {
        Answer answer = AnswerFor(sent);
        edit(answer);
        fipWinImage received;
        EXPECT_FALSE(Read(answer, received)) << name;
        EXPECT_FALSE(received.isValid()) << name;
    }
}

// Control data other than descriptors (here credentials, as if they had been asked for)
// spoils a message; so do descriptors beyond the room for them, which the kernel drops.
// Every descriptor received is closed with the message.
TEST(ImageWire, MessagesCarryingMoreThanDescriptorsAreSpoiled) {
    // SO_PASSCRED on the receiving end makes the kernel attach the sender's credentials to each
    // message, control data the reader does not take as descriptors.
    const auto passCredentials = [](int socket) {
        const int on = 1;
        EXPECT_EQ(setsockopt(socket, SOL_SOCKET, SO_PASSCRED, &on, sizeof on), 0);
    };
    fipImage sent = Pattern(FIT_BITMAP, 24, 3, 2);
    fipWinImage received;
    EXPECT_FALSE(Read(AnswerFor(sent), received, kBound, passCredentials));
    EXPECT_FALSE(received.isValid());

    // Reading one message with AnswerSocket::receive shows the spoiling at message level: the
    // message still arrives as kMessage, but it is marked not intact.
    const std::pair<const char*, std::function<void(SocketPair&)>> cases[] = {
        {"credentials",
         [&](SocketPair& pair) {
             passCredentials(pair.ours.get());
             EXPECT_TRUE(SendMessage(pair.theirs.get(), "x", 1));
         }},
        {"too many descriptors",
         [](SocketPair& pair) {
             // Sixty-four copies of descriptor 0, more than the reader has room for, so the kernel
             // cuts the control data short.
             EXPECT_TRUE(SendMessage(pair.theirs.get(), "x", 1, std::vector<int>(64, 0)));
         }},
    };
    for (const auto& [name, send] : cases) {
        SCOPED_TRACE(name);
        SocketPair pair;
        // Counted after the pair is open, so only descriptors taken in with the message can change
        // the count.
        const long descriptors = OpenDescriptorCount();
        send(pair);
        AnswerSocket socket(pair.ours.get(), AnswerSocket::Clock::now() + std::chrono::seconds(5));
        {
            AnswerMessage message;
            ASSERT_EQ(socket.receive(message), Received::kMessage);
            EXPECT_FALSE(message.intact);
        }
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
    }
}

TEST(ImageWire, RefusesPicturesBeyondTheBound) {
    fipImage sent = Pattern(FIT_BITMAP, 24, 10, 10);
    fipWinImage received;
    // A 10 x 10 picture is 100 pixels: a bound of 100 accepts it and 99 refuses it.
    EXPECT_TRUE(Read(AnswerFor(sent), received, 100));
    EXPECT_FALSE(Read(AnswerFor(sent), received, 99));

    // A header claiming 2^31 x 2^31 pixels, sizes consistent: refused before any mapping.
    Answer huge = AnswerFor(sent);
    // Pitch 0x80000000 is the 0x7FFFFFFF-byte line rounded up to a multiple of 4, and the pixel
    // bytes are pitch times height, so the sizes agree. With the bound at UINT64_MAX, the pixel
    // limit plays no part.
    for (auto* bytes : {&huge.header, &huge.picture}) {
        Poke<std::uint32_t>(*bytes, kWidth, 0x7FFFFFFF);
        Poke<std::uint32_t>(*bytes, kHeight, 0x7FFFFFFF);
        Poke<std::uint32_t>(*bytes, kBpp, 8);
        Poke<std::uint32_t>(*bytes, kPitch, 0x80000000u);
        Poke<std::uint64_t>(*bytes, kPixelBytes, 0x80000000ull * 0x7FFFFFFF);
    }
    EXPECT_FALSE(Read(huge, received, UINT64_MAX));
}

TEST(ImageWire, RowsLongerThanTheLibraryCanAddressAreRefused) {
    // Forty million RGBAF pixels at 16 bytes each make a 640,000,000-byte row, and at height 1 the
    // pixel bytes equal the pitch. It is refused with no pixel bound, while 1000 pixels (16,000
    // bytes) in the same header pass.
    WireHeader header{kWireMagic,
                      kWireVersion,
                      sizeof(WireHeader),
                      FIT_RGBAF,
                      40000000,
                      1,
                      128,
                      0,
                      0,
                      0,
                      0,
                      640000000,
                      0,
                      640000000};
    EXPECT_FALSE(IsValidHeader(header, UINT64_MAX));
    header.width = 1000;
    header.pitch = 16000;
    header.pixelBytes = 16000;
    EXPECT_TRUE(IsValidHeader(header, UINT64_MAX));
}

TEST(ImageWire, PictureMustMatchTheHeaderSentBeforeIt) {
    fipImage announced = Pattern(FIT_BITMAP, 24, 6, 4);
    WireHeader header{};
    ASSERT_TRUE(DescribeImage(announced, header));
    // The header describes 6 x 4, so a 6 x 5 picture fails against it, and the announced picture
    // itself passes.
    fipImage decoded = Pattern(FIT_BITMAP, 24, 6, 5); // the decoder found another row
    PictureMessage picture;
    EXPECT_FALSE(MakePictureMessage(decoded, header, picture));
    EXPECT_TRUE(MakePictureMessage(announced, header, picture));
}

TEST(ImageWire, TheSentMemoryIsSealed) {
    fipImage sent = Pattern(FIT_BITMAP, 24, 6, 4);
    WireHeader header{};
    ASSERT_TRUE(DescribeImage(sent, header));
    PictureMessage picture;
    ASSERT_TRUE(MakePictureMessage(sent, header, picture));
    // Seal is never called here, so the seals found after sending come from MakePictureMessage or
    // SendPictureMessage and must equal kPictureSeals exactly.
    SocketPair pair;
    ASSERT_TRUE(SendPictureMessage(pair.theirs.get(), picture));
    EXPECT_EQ(fcntl(picture.pixels.get(), F_GET_SEALS), kPictureSeals);
}

TEST(ImageWire, WriterRefusesAHeaderOnlyPicture) {
    fipImage picture;
    // FIF_LOAD_NOPIXELS gives size and type without pixels. DescribeImage accepts such a picture,
    // but MakePictureMessage refuses it.
    ASSERT_TRUE(picture.load(TestDataPath("chelsea.png").c_str(), FIF_LOAD_NOPIXELS));
    WireHeader header{};
    ASSERT_TRUE(DescribeImage(picture, header));
    PictureMessage message;
    EXPECT_FALSE(MakePictureMessage(picture, header, message));
}

} // namespace
} // namespace image_decode
