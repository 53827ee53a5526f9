// Shrinking by averaging boxes of whole source pixels, in one pass over the source rows
// and with no full-size copy, since the source may be tens of megabytes: the rows of a box
// are summed column by column first, then the columns of each box.
#include "platform/image_view/display_image.h"

#include "platform/image_view/display_rows.h"
#include "platform/image_view/row_bands.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace image_view {
namespace {

// Box edges: output index i covers source [edges[i], edges[i + 1]); never empty while
// outputSize <= sourceSize.
std::vector<int> BoxEdges(int sourceSize, int outputSize) {
    std::vector<int> edges(static_cast<size_t>(outputSize) + 1);
    for (int i = 0; i <= outputSize; ++i) {
        edges[static_cast<size_t>(i)] = static_cast<int>(int64_t{i} * sourceSize / outputSize);
    }
    return edges;
}

// Sums of up to kMaxColumnRows rows of each source column: blue and red in the 16-bit
// lanes of one word, green in another; 257 times 255 still fits a lane.
struct ColumnSums {
    static constexpr int kMaxColumnRows = 257;

    explicit ColumnSums(size_t width) : blueRed(width), green(width) {}

    void Add(const uint32_t* pixels) {
        uint32_t* __restrict sumsBlueRed = blueRed.data();
        uint32_t* __restrict sumsGreen = green.data();
        const size_t width = blueRed.size();
        for (size_t x = 0; x < width; ++x) {
            sumsBlueRed[x] += pixels[x] & 0x00FF00FFu;
            sumsGreen[x] += (pixels[x] >> 8) & 0xFFu;
        }
    }
    void Clear() {
        std::fill(blueRed.begin(), blueRed.end(), 0u);
        std::fill(green.begin(), green.end(), 0u);
    }

    std::vector<uint32_t> blueRed, green;
};

struct BoxSums {
    uint64_t blue = 0, green = 0, red = 0;
};

// Adds the column sums of each box to that box's totals.
void AddColumns(const ColumnSums& columns, const std::vector<int>& edges,
                std::vector<BoxSums>& boxes) {
    for (size_t box = 0; box < boxes.size(); ++box) {
        for (int x = edges[box]; x < edges[box + 1]; ++x) {
            const auto column = static_cast<size_t>(x);
            boxes[box].blue += columns.blueRed[column] & 0xFFFFu;
            boxes[box].red += columns.blueRed[column] >> 16;
            boxes[box].green += columns.green[column];
        }
    }
}

uint32_t Average(const BoxSums& sums, uint64_t count) {
    const auto mean = [count](uint64_t sum) {
        return static_cast<uint32_t>((sum + count / 2) / count);
    };
    return 0xFF000000u | mean(sums.red) << 16 | mean(sums.green) << 8 | mean(sums.blue);
}

// The shrunk picture's pixels, taken once: a QImage is not to be touched from several
// threads, its pixel rows are.
struct ShrinkTarget {
    uchar* bits;
    qsizetype bytesPerLine;
    int width;
};

// Output rows [first, last) of the shrunk picture; bands of rows are independent.
void ShrinkBand(const DisplayRows& rows, const std::vector<int>& columnEdges,
                const std::vector<int>& rowEdges, int first, int last, ShrinkTarget out) {
    const int width = out.width;
    std::vector<uint32_t> buffer(static_cast<size_t>(rows.Width()));
    ColumnSums columns(buffer.size());
    std::vector<BoxSums> boxes(static_cast<size_t>(width));
    for (int y = first; y < last; ++y) {
        std::fill(boxes.begin(), boxes.end(), BoxSums{});
        columns.Clear();
        int summed = 0;
        for (int sy = rowEdges[y]; sy < rowEdges[y + 1]; ++sy) {
            columns.Add(rows.RowPixels(sy, buffer.data()));
            if (++summed == ColumnSums::kMaxColumnRows) {
                AddColumns(columns, columnEdges, boxes);
                columns.Clear();
                summed = 0;
            }
        }
        AddColumns(columns, columnEdges, boxes);
        auto* target = reinterpret_cast<uint32_t*>(out.bits + out.bytesPerLine * y);
        const auto boxHeight = static_cast<uint64_t>(rowEdges[y + 1] - rowEdges[y]);
        for (int x = 0; x < width; ++x) {
            const auto boxWidth = static_cast<uint64_t>(columnEdges[x + 1] - columnEdges[x]);
            target[x] = Average(boxes[static_cast<size_t>(x)], boxHeight * boxWidth);
        }
    }
}

} // namespace

QImage MakeShrunkDisplayImage(const fipImage& image, QSize size) {
    const DisplayRows rows(image);
    if (!rows.IsValid() || size.isEmpty()) {
        return {};
    }
    const int width = std::min(size.width(), rows.Width());
    const int height = std::min(size.height(), rows.Height());
    QImage out(width, height, QImage::Format_RGB32);
    if (out.isNull()) {
        return out;
    }
    const std::vector<int> columnEdges = BoxEdges(rows.Width(), width);
    const std::vector<int> rowEdges = BoxEdges(rows.Height(), height);
    const ShrinkTarget target{out.bits(), out.bytesPerLine(), width};
    // Large pictures are shrunk in bands on several threads: the user waits for the repaint.
    const int bands = row_bands::BandCount(int64_t{rows.Width()} * rows.Height(), height);
    row_bands::ForEachBand(height, bands, [&](int first, int last) {
        ShrinkBand(rows, columnEdges, rowEdges, first, last, target);
    });
    return out;
}

} // namespace image_view
