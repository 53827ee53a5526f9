// Push buttons with multi-line captions: the caption wraps between words.
#include "platform/window/control_widgets.h"

#include <QFontMetrics>
#include <QStyle>

namespace window_detail {

namespace {

// Width of a caption as shown: a single '&' marks a mnemonic and takes no room.
int ShownWidth(const QFontMetrics& metrics, QString text) {
    // Swaps each "&&" for a placeholder character so the next step strips only single '&' marks,
    // then turns the placeholder back into one literal '&'; "&Help" is measured as "Help" and "A
    // && B" as "A & B".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return metrics.horizontalAdvance(text);
}

} // namespace

WrappingButton::WrappingButton(const QString& caption, QWidget* parent)
    : QPushButton(parent), m_caption(caption) {
    Rewrap();
}

void WrappingButton::SetCaption(const QString& caption) {
    m_caption = caption;
    Rewrap();
}

void WrappingButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    Rewrap();
}

// Greedy wrap: a word joins the current line while the line's shown width still fits in the
// button's width less both margins; a word that would overflow starts a new line, but a line's
// first word is kept even when wider than room. Runs of spaces collapse, and an empty caption sets
// empty text.
void WrappingButton::Rewrap() {
    const QFontMetrics metrics(font());
    const int margin = 2 * style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this);
    const int room = std::max(1, width() - margin);
    QStringList lines;
    QString line;
    for (const QString& word : m_caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && ShownWidth(metrics, longer) > room) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) {
        lines << line;
    }
    setText(lines.join(QLatin1Char('\n')));
}

} // namespace window_detail
