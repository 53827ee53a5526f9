/*
 * Chooses a character code for grey cells from candidate glyphs grouped by exact size. The
 * constructor puts each candidate into a SizeClass, works out its glyph moments once, and pads
 * every per-glyph array to whole kernel groups. Match and MatchRun then call ScoreBatch, which
 * gathers each cell's pixels and moments, takes their products with every glyph and, where
 * allowed, lets the shortlist kernel mark likely winners. BestOfCell then picks a scoring route:
 * flat cells go by means, the others through the shortlist or through exact scores of every glyph.
 * All scratch lives in the size class and is overwritten by each call.
 */
#include "engine/cell_matcher.h"
#include "engine/block_gather.h"
#include "engine/glyph_set.h"

#include <algorithm>
#include <limits>

namespace {
// Up to this many pixels a sum of products stays below 2^31 and converts to double through
// a signed lane; beyond it every score goes through the full formula.
constexpr int kSignedSumPixels = 33025;

// True only for a side that has ink and varies; image blocks failing it go to BestOfFlat, and
// glyphs failing it are scored through CorrelationFromMoments.
bool FormulaApplies(const BlockMoments& moments) {
    return moments.sum != 0 && moments.variance > 0.0;
}

} // namespace

CCellMatcher::CCellMatcher(const BYTE* pSelection, const CGlyphSet& glyphSet,
                           match_kernels::Kernels kernels)
    : m_kernels(kernels) {
    // The loop runs upward, so within each class the glyph index order is the code order, and
    // "lowest index among equal scores" means lowest code.
    for (int code = kFirstCandidateCode; code <= kLastCandidateCode; ++code) {
        if (pSelection[code] != 0 && glyphSet.m_nGlyphWidth[code] > 0 &&
            glyphSet.m_nGlyphHeight[code] > 0) {
            AddCandidate(code, glyphSet);
        }
    }
    // Padding waits until every glyph is added, because the group count and padded size depend on
    // the final number of glyphs in the class.
    for (SizeClass& sizeClass : m_classes) {
        PadClass(sizeClass);
    }
}

void CCellMatcher::AddCandidate(int code, const CGlyphSet& glyphSet) {
    const int width = glyphSet.m_nGlyphWidth[code];
    const int height = glyphSet.m_nGlyphHeight[code];
    // Classes are matched on exact width and height and stay in the order their first glyph
    // appeared.
    auto found = std::find_if(m_classes.begin(), m_classes.end(), [&](const SizeClass& c) {
        return c.width == width && c.height == height;
    });
    if (found == m_classes.end()) {
        found = m_classes.insert(m_classes.end(), SizeClass(width, height));
    }
    SizeClass& sizeClass = *found;
    const int pixels = width * height;
    const BYTE* pBits = glyphSet.m_pGlyphBits[code];
    DWORD sum = 0, sumSquares = 0;
    // A glyph without a pixel copy keeps sum and sumSquares at 0, so its moments are those of an
    // empty side.
    for (int i = 0; pBits != nullptr && i < pixels; ++i) {
        sum += pBits[i];
        sumSquares += static_cast<DWORD>(pBits[i]) * pBits[i];
    }
    const BlockMoments moments = MomentsFromSums(sum, sumSquares, pixels);
    // Taken before the pushes below, so it is this glyph's position in every per-glyph vector of
    // the class.
    const int index = static_cast<int>(sizeClass.codes.size());
    sizeClass.bank.Add(pBits);
    sizeClass.codes.push_back(code);
    sizeClass.moments.push_back(moments);
    sizeClass.means.push_back(moments.mean);
    const bool regular = pBits != nullptr && FormulaApplies(moments);
    // Glyphs the formula does not apply to score NaN in the kernels, then their own score.
    sizeClass.roots.push_back(regular ? moments.root : std::numeric_limits<double>::quiet_NaN());
    sizeClass.floatSide.Add(moments.mean, moments.root, regular);
    // The two lists never overlap: a glyph without a copy goes only into missing, although it is
    // not regular either.
    if (pBits == nullptr) {
        sizeClass.missing.push_back(index);
    } else if (!regular) {
        sizeClass.irregular.push_back(index);
    }
}

// The kernels read whole groups; glyphs beyond the last one score NaN.
void CCellMatcher::PadClass(SizeClass& sizeClass) {
    sizeClass.bank.Finish();
    const size_t padded = sizeClass.Padded();
    // -inf in the padding slots keeps them from ever being the maximum.
    sizeClass.scores.assign(padded, -std::numeric_limits<float>::infinity());
    sizeClass.highs.assign(padded, 0.0f);
    sizeClass.means.resize(padded, 0.0);
    sizeClass.roots.resize(padded, std::numeric_limits<double>::quiet_NaN());
    sizeClass.floatSide.Pad(padded);
    const int count = static_cast<int>(sizeClass.codes.size());
    for (int g = 0; g < count; ++g) {
        if (std::find(sizeClass.missing.begin(), sizeClass.missing.end(), g) !=
            sizeClass.missing.end()) {
            continue;
        }
        // Records the lowest index that has a pixel copy.
        sizeClass.firstPresent = sizeClass.firstPresent < 0 ? g : sizeClass.firstPresent;
        // Only glyphs with ink are ordered by mean; among the present glyphs of sum 0 just the
        // first is kept, since they all score 1.0 and the lowest index wins the tie.
        if (sizeClass.moments[g].sum != 0) {
            sizeClass.byMean.push_back(g);
        } else if (sizeClass.firstEmpty < 0) {
            sizeClass.firstEmpty = g;
        }
    }
    // Stable: among equal means the lower index stays first.
    std::stable_sort(sizeClass.byMean.begin(), sizeClass.byMean.end(),
                     [&](int a, int b) { return sizeClass.means[a] > sizeClass.means[b]; });
    // One rowStride block per batch cell, Padded() products per cell and one mark word per group
    // per cell, matching the Block, Products and Marks accessors.
    sizeClass.blocks.assign(static_cast<size_t>(kBatch) * sizeClass.bank.rowStride, 0);
    sizeClass.products.assign(kBatch * padded, 0);
    sizeClass.marks.assign(static_cast<size_t>(kBatch) * sizeClass.bank.groups, 0);
}

// Example: a 16 x 24 glyph has 384 pixels and may use the shortlist, while a 200 x 200 one has
// 40000 and always takes the exact path.
bool CCellMatcher::UsesShortlist(const SizeClass& sizeClass, const BlockMoments& image) const {
    return m_kernels.shortlist != nullptr && FormulaApplies(image) &&
           sizeClass.Pixels() <= kSignedSumPixels;
}

void CCellMatcher::ScoreBatch(SizeClass& sizeClass, const BYTE* pGrey, int nPitch, int x, int y,
                              int step, int count) {
    // The long product keeps y x nPitch signed; with a negative pitch the pointer moves down in
    // memory, e.g. y = 3, nPitch = -640 gives pGrey - 1920 + x.
    const BYTE* pTopLeft = pGrey + static_cast<long>(y) * nPitch + x;
    for (int i = 0; i < count; ++i) {
        // Grey pixels are one byte each, so step is both pixels and bytes; Match passes step 0 and
        // count 1.
        sizeClass.images[i] =
            GatherBlock(pTopLeft + i * step, nPitch, sizeClass.width, sizeClass.height,
                        sizeClass.bank.rowStride, sizeClass.Block(i));
    }
    const match_kernels::GlyphBankView bank = sizeClass.bank.View();
    for (int i = 0; i < count; ++i) {
        m_kernels.dot(sizeClass.Block(i), bank, sizeClass.Products(i));
    }
    const match_kernels::FloatGlyphView glyphs = sizeClass.floatSide.View();
    const float inversePixels = static_cast<float>(1.0 / sizeClass.Pixels());
    // Marks are written only for cells passing UsesShortlist; BestOfCell repeats the same test, so
    // stale marks from an earlier batch are never read.
    for (int i = 0; i < count; ++i) {
        const BlockMoments& image = sizeClass.images[i];
        if (UsesShortlist(sizeClass, image)) {
            const match_kernels::FloatBlockSide side{inversePixels, static_cast<float>(image.mean)};
            m_kernels.shortlist(sizeClass.Products(i), bank.groups, side, glyphs,
                                sizeClass.highs.data(), sizeClass.Marks(i));
        }
    }
}

CCellMatcher::Choice CCellMatcher::BestOfCell(SizeClass& sizeClass, int i) {
    if (!FormulaApplies(sizeClass.images[i])) {
        return BestOfFlat(sizeClass, i);
    }
    // Same condition as in ScoreBatch, so BestOfShortlist only reads marks made for this cell.
    return UsesShortlist(sizeClass, sizeClass.images[i]) ? BestOfShortlist(sizeClass, i)
                                                         : BestOfAll(sizeClass, i);
}

// A flat or black block: a glyph with an empty copy, and every glyph against a black
// block, scores 1.0; the others score by their means, so the first ones by mean decide.
CCellMatcher::Choice CCellMatcher::BestOfFlat(SizeClass& sizeClass, int i) {
    const BlockMoments& image = sizeClass.images[i];
    // No glyph has a copy, so every one scores -1.0 and the first code is returned.
    if (sizeClass.firstPresent < 0) {
        return {sizeClass.codes[0], -1.0f};
    }
    // Against a black block every present glyph scores 1.0, and the lowest present index wins.
    if (image.sum == 0) {
        return {sizeClass.codes[sizeClass.firstPresent], 1.0f};
    }
    int best = -1;
    float bestScore = 0.0f;
    // Example: image mean 100, glyph means 120 (index 2), 120 (index 4), 90 (index 7) give 1.078,
    // 1.078, 0.961; index 2 is taken, 4 does not replace it and 7 ends the walk.
    for (int g : sizeClass.byMean) {
        const auto score = static_cast<float>(FlatCorrelation(image.mean, sizeClass.means[g]));
        if (best >= 0 && score < bestScore) {
            break; // every later glyph scores no higher
        }
        // Different means can round to the same float score, so a lower index can still turn up
        // later.
        if (best < 0 || g < best) {
            best = g;
            bestScore = score;
        }
    }
    const int empty = sizeClass.firstEmpty;
    // Example: image mean 150 and best glyph mean 120 give 1 - 30/255, about 0.882, so an empty
    // glyph with its 1.0 wins.
    if (empty >= 0 && (best < 0 || 1.0f > bestScore || (1.0f == bestScore && empty < best))) {
        best = empty;
        bestScore = 1.0f;
    }
    return {sizeClass.codes[best], bestScore};
}

// Exact scores for the glyphs the estimate kept and for those it leaves to their own
// formula; the highest wins, the lowest index among equal ones.
CCellMatcher::Choice CCellMatcher::BestOfShortlist(SizeClass& sizeClass, int i) {
    const BlockMoments& image = sizeClass.images[i];
    const std::uint32_t* products = sizeClass.Products(i);
    const std::uint16_t* marks = sizeClass.Marks(i);
    const int pixels = sizeClass.Pixels();
    const match_kernels::BlockSide side{static_cast<double>(pixels), image.mean, image.root};
    int best = -1;
    float bestScore = 0.0f;
    const auto consider = [&](int g, float score) {
        if (best < 0 || score > bestScore || (score == bestScore && g < best)) {
            best = g;
            bestScore = score;
        }
    };
    for (int group = 0; group < sizeClass.bank.groups; ++group) {
        // Visits each set bit of the group's mark word; left &= left - 1 clears the lowest one.
        // Example: marks 0b1010 in group 1 give g = kLanes + 1, then kLanes + 3.
        for (unsigned left = marks[group]; left != 0; left &= left - 1) {
            const int g = group * match_kernels::kLanes + __builtin_ctz(left);
            consider(g, match_kernels::ExactScore(products[g], side, sizeClass.means[g],
                                                  sizeClass.roots[g]));
        }
    }
    // These glyphs are scored here from their own moments, whatever the marks say.
    for (int g : sizeClass.irregular) {
        consider(g, static_cast<float>(
                        CorrelationFromMoments(image, sizeClass.moments[g], products[g], pixels)));
    }
    for (int g : sizeClass.missing) {
        consider(g, -1.0f);
    }
    return {sizeClass.codes[best], bestScore};
}

// Every glyph scored exactly, for kernel sets without the estimate and for blocks the
// formula does not apply to.
CCellMatcher::Choice CCellMatcher::BestOfAll(SizeClass& sizeClass, int i) {
    const BlockMoments& image = sizeClass.images[i];
    const std::uint32_t* products = sizeClass.Products(i);
    const int pixels = sizeClass.Pixels();
    const int count = static_cast<int>(sizeClass.codes.size());
    float* scores = sizeClass.scores.data();
    // Kernel scores need products that fit the signed lane; larger blocks take the double loop
    // below.
    if (FormulaApplies(image) && pixels <= kSignedSumPixels) {
        const match_kernels::BlockSide side{static_cast<double>(pixels), image.mean, image.root};
        // Fills count scores and returns their top; irregular glyphs come out NaN here and are
        // replaced just below.
        float top = m_kernels.scoreWithTop(products, count, side, sizeClass.means.data(),
                                           sizeClass.roots.data(), scores);
        for (int g : sizeClass.irregular) {
            scores[g] = static_cast<float>(
                CorrelationFromMoments(image, sizeClass.moments[g], products[g], pixels));
            top = std::max(top, scores[g]);
        }
        for (int g : sizeClass.missing) {
            scores[g] = -1.0f;
            top = std::max(top, scores[g]);
        }
        // The first index holding the top score, which is the lowest code among equal best ones.
        const int best = m_kernels.firstOf(scores, count, top);
        return {sizeClass.codes[best], scores[best]};
    }
    // Reached from BestOfCell only for blocks of more than kSignedSumPixels pixels, since flat
    // blocks go to BestOfFlat.
    for (int g = 0; g < count; ++g) {
        scores[g] = static_cast<float>(
            CorrelationFromMoments(image, sizeClass.moments[g], products[g], pixels));
    }
    for (int g : sizeClass.missing) {
        scores[g] = -1.0f;
    }
    const int best = m_kernels.firstMax(scores, count);
    return {sizeClass.codes[best], scores[best]};
}

int CCellMatcher::Match(const BYTE* pGrey, int nPitch, int nWidth, int nHeight, int x, int y,
                        double threshold) {
    Choice best = {-1, 0.0f};
    for (SizeClass& sizeClass : m_classes) {
        // A class whose glyph would run past the right or bottom edge is skipped; if none fits,
        // the result is -1.
        if (x + sizeClass.width > nWidth || y + sizeClass.height > nHeight) {
            continue;
        }
        ScoreBatch(sizeClass, pGrey, nPitch, x, y, 0, 1);
        const Choice choice = BestOfCell(sizeClass, 0);
        // Equal scores go to the lower code.
        if (best.code < 0 || choice.score > best.score ||
            (choice.score == best.score && choice.code < best.code)) {
            best = choice;
        }
    }
    // The score must be strictly above the threshold; an equal score places nothing.
    return best.code >= 0 && static_cast<double>(best.score) > threshold ? best.code : -1;
}

void CCellMatcher::MatchRun(const BYTE* pGrey, int nPitch, int nWidth, int nHeight, int x, int y,
                            int step, int count, double threshold, int* pCodes) {
    if (count <= 0) {
        return;
    }
    // Batching needs exactly one class and the last cell inside the image. Example: x = 0, step =
    // 8, count = 10, width 8 ends at 80, which fits an 80-pixel-wide image.
    const bool oneClassFits = m_classes.size() == 1 &&
                              x + (count - 1) * step + m_classes[0].width <= nWidth &&
                              y + m_classes[0].height <= nHeight;
    if (!oneClassFits) {
        for (int i = 0; i < count; ++i) {
            pCodes[i] = Match(pGrey, nPitch, nWidth, nHeight, x + i * step, y, threshold);
        }
        return;
    }
    SizeClass& sizeClass = m_classes[0];
    // Example: 40 cells run as batches of 16, 16 and 8.
    for (int start = 0; start < count; start += kBatch) {
        const int cells = std::min(kBatch, count - start);
        ScoreBatch(sizeClass, pGrey, nPitch, x + start * step, y, step, cells);
        for (int i = 0; i < cells; ++i) {
            const Choice choice = BestOfCell(sizeClass, i);
            // The same strict threshold test as Match; with one class there is no comparison
            // across classes.
            pCodes[start + i] = static_cast<double>(choice.score) > threshold ? choice.code : -1;
        }
    }
}
