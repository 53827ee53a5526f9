// Control creation from template items.
#include "platform/window/control_factory.h"

#include "platform/image_view/image_view_factory.h"
#include "platform/window/control_widgets.h"
#include "platform/window/icons.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>

#include <atomic>

namespace window_detail {

namespace {

std::atomic<bool>& HostingFlag() {
    // This code only ever stores true. The flag is atomic, so reads on any thread see
    // EnableControlHosting's store.
    static std::atomic<bool> enabled{false};
    return enabled;
}

QString Caption(const DialogItemTemplate& item) {
    return QString::fromUtf8(item.caption == nullptr ? "" : item.caption);
}

void CheckRadio(WindowImpl* radio) {
    // An automatic radio button clears the others of its group.
    for (const auto& sibling : radio->parent->children) {
        // Groups come from the radioGroup numbers given at creation, not from Qt's parent-based
        // exclusivity. The clicked button ends checked and every other button of its group ends
        // unchecked.
        if (sibling->kind == WindowKind::RadioButton && sibling->radioGroup == radio->radioGroup) {
            static_cast<QRadioButton*>(sibling->widget.data())->setChecked(sibling.get() == radio);
        }
    }
}

QWidget* MakeButton(WindowImpl* impl, const DialogItemTemplate& item, QWidget* parent) {
    QPushButton* button = (item.style & BS_MULTILINE) != 0
                              ? new WrappingButton(Caption(item), parent)
                              : new QPushButton(Caption(item), parent);
    // No button made here becomes default by taking focus. Only a DefPushButton item is the
    // default button.
    button->setAutoDefault(false);
    button->setDefault(item.kind == ControlKind::DefPushButton);
    QObject::connect(button, &QPushButton::clicked, button,
                     [impl] { NotifyParent(impl, BN_CLICKED); });
    return button;
}

QWidget* MakeCheckBox(WindowImpl* impl, const DialogItemTemplate& item, QWidget* parent) {
    auto* box = new QCheckBox(Caption(item), parent);
    QObject::connect(box, &QCheckBox::clicked, box, [impl] { NotifyParent(impl, BN_CLICKED); });
    return box;
}

QWidget* MakeRadioButton(WindowImpl* impl, const DialogItemTemplate& item, QWidget* parent) {
    auto* radio = new QRadioButton(Caption(item), parent);
    // Qt's own exclusivity would group every radio button of the dialog widget together.
    // CheckRadio applies the template's groups instead.
    radio->setAutoExclusive(false);
    QObject::connect(radio, &QRadioButton::clicked, radio, [impl] {
        CheckRadio(impl);
        NotifyParent(impl, BN_CLICKED);
    });
    return radio;
}

QWidget* MakeStatic(const DialogItemTemplate& item, QWidget* parent) {
    auto* label = new QLabel(WithoutMnemonics(item.caption), parent);
    label->setWordWrap(true);
    Qt::Alignment horizontal = Qt::AlignLeft;
    // The masked style value picks the alignment: SS_CENTER centres, SS_RIGHT right-aligns, and
    // any other value left-aligns. Text always starts at the top.
    if ((item.style & 0x3) == SS_CENTER) {
        horizontal = Qt::AlignHCenter;
    } else if ((item.style & 0x3) == SS_RIGHT) {
        horizontal = Qt::AlignRight;
    }
    label->setAlignment(horizontal | Qt::AlignTop);
    return label;
}

QWidget* MakeIcon(const DialogItemTemplate& item, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(LargestIconImage(item.iconId)));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Either a border or a sunken style gives the icon a plain box frame.
    if ((item.style & WS_BORDER) != 0 || (item.style & SS_SUNKEN) != 0) {
        label->setFrameShape(QFrame::Box);
    }
    return label;
}

QWidget* MakeEdit(WindowImpl* impl, const DialogItemTemplate& item, QWidget* parent) {
    const bool bordered = (item.style & WS_BORDER) != 0;
    const bool readOnly = (item.style & ES_READONLY) != 0;
    // ES_MULTILINE chooses a plain-text editor; without it the control is a one-line edit.
    if ((item.style & ES_MULTILINE) != 0) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setReadOnly(readOnly);
        edit->setFrameShape(bordered ? QFrame::Box : QFrame::NoFrame);
        // ES_AUTOHSCROLL turns wrapping off so long lines scroll sideways. Without it, lines wrap
        // at the widget's width.
        edit->setLineWrapMode((item.style & ES_AUTOHSCROLL) != 0 ? QPlainTextEdit::NoWrap
                                                                 : QPlainTextEdit::WidgetWidth);
        // Scroll bars only where the template asks for them; the text scrolls all the same.
        edit->setVerticalScrollBarPolicy((item.style & WS_VSCROLL) != 0 ? Qt::ScrollBarAsNeeded
                                                                        : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy((item.style & WS_HSCROLL) != 0 ? Qt::ScrollBarAsNeeded
                                                                          : Qt::ScrollBarAlwaysOff);
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [impl, edit] {
            // textChanged also fires when the program sets the text, and settingText marks those
            // changes so impl->text is not rewritten from the widget. The stored copy uses "\r\n"
            // breaks, so "a\nb" in the editor is kept as "a\r\nb".
            if (!impl->settingText) {
                impl->text = edit->toPlainText()
                                 .replace(QLatin1String("\n"), QLatin1String("\r\n"))
                                 .toStdString();
            }
        });
        return edit;
    }
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(readOnly);
    edit->setFrame(bordered);
    // textEdited fires only on user edits, not on programmatic text changes, so no settingText
    // guard is needed here.
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [impl](const QString& text) { impl->text = text.toStdString(); });
    return edit;
}

QWidget* MakeTree(const DialogItemTemplate& item, QWidget* parent) {
    // WS_EX_LEFTSCROLLBAR puts the vertical scroll bar on the left. TVS_CHECKBOXES gives every
    // item a check box.
    auto* tree = new TreeControl((item.exStyle & WS_EX_LEFTSCROLLBAR) != 0, parent);
    if ((item.style & WS_BORDER) != 0) {
        tree->setFrameShape(QFrame::Box);
        tree->setLineWidth(1);
    }
    tree->SetCheckBoxes((item.style & TVS_CHECKBOXES) != 0);
    return tree;
}

QWidget* MakeProgress(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    // The bar starts at 0 on a 0 to 100 scale and shows no percentage text.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QWidget* MakeWidget(WindowImpl* impl, const DialogItemTemplate& item, QWidget* parent) {
    switch (item.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        return MakeButton(impl, item, parent);
    case ControlKind::CheckBox:
        return MakeCheckBox(impl, item, parent);
    case ControlKind::RadioButton:
        return MakeRadioButton(impl, item, parent);
    case ControlKind::GroupBox:
        return new QGroupBox(Caption(item), parent);
    case ControlKind::StaticText:
        return MakeStatic(item, parent);
    case ControlKind::Icon:
        return MakeIcon(item, parent);
    case ControlKind::Edit:
        return MakeEdit(impl, item, parent);
    case ControlKind::HScrollBar:
        return new ScrollBarControl(impl, Qt::Horizontal, parent);
    case ControlKind::TreeView:
        return MakeTree(item, parent);
    case ControlKind::ProgressBar:
        return MakeProgress(parent);
    case ControlKind::ImageView:
        // With hosting off, no image view is made. The null result makes CreateControl return
        // null.
        return ControlHostingEnabled() ? image_view::CreateImageViewControl(parent) : nullptr;
    }
    return nullptr;
}

WindowKind KindOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        return WindowKind::PushButton;
    case ControlKind::CheckBox:
        return WindowKind::CheckBox;
    case ControlKind::RadioButton:
        return WindowKind::RadioButton;
    case ControlKind::GroupBox:
        return WindowKind::GroupBox;
    case ControlKind::StaticText:
        return WindowKind::StaticText;
    case ControlKind::Icon:
        return WindowKind::Icon;
    case ControlKind::Edit:
        return WindowKind::Edit;
    case ControlKind::HScrollBar:
        return WindowKind::ScrollBar;
    case ControlKind::TreeView:
        return WindowKind::Tree;
    case ControlKind::ProgressBar:
        return WindowKind::Progress;
    case ControlKind::ImageView:
        return WindowKind::ImageView;
    }
    // Reached only for a value outside the kinds listed above.
    return WindowKind::Generic;
}

Qt::FocusPolicy FocusPolicyOf(WindowKind kind, DWORD style) {
    if (PassesMouseToParent(kind)) {
        return Qt::NoFocus;
    }
    // A tab-stop control takes focus by Tab and by click; other controls take it only by click.
    // Pass-through kinds take no focus at all.
    return (style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
}

} // namespace

bool PassesMouseToParent(WindowKind kind) {
    // Icons pass the pointer on too, alongside group boxes and static texts.
    return kind == WindowKind::GroupBox || kind == WindowKind::StaticText ||
           kind == WindowKind::Icon;
}

void SetTakesPointer(WindowImpl* impl, bool enabled) {
    // A disabled window, and a group box or static text always, leave the pointer to the
    // window below: the dialog.
    impl->widget->setAttribute(Qt::WA_TransparentForMouseEvents,
                               !enabled || PassesMouseToParent(impl->kind));
}

QString WithoutMnemonics(const char* caption) {
    const QString text = QString::fromUtf8(caption == nullptr ? "" : caption);
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Each '&' followed by another character is dropped and that character is kept, so "Save
        // && &Close" shows "Save & Close". A '&' as the last character stays.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i; // "&x" shows x, "&&" shows '&'
        }
        shown += text[i];
    }
    return shown;
}

void EnableControlHosting() {
    HostingFlag().store(true);
}

bool ControlHostingEnabled() {
    return HostingFlag().load();
}

void AdoptControlWidget(WindowImpl* impl, QWidget* widget, QObject* keyFilter) {
    // The WindowImpl address is stored as an integer property, which WindowOfWidget reads back.
    widget->setProperty("gcWindow", QVariant::fromValue(reinterpret_cast<quintptr>(impl)));
    widget->installEventFilter(keyFilter);
    // Inner widgets that a composite control builds get the filter too, so the dialog sees keys
    // whichever child has focus.
    for (QWidget* inner : widget->findChildren<QWidget*>()) {
        inner->installEventFilter(keyFilter);
    }
}

WindowImpl* WindowOfWidget(QWidget* widget) {
    // Walks up to the nearest marked ancestor, so an event on an inner child maps to the control
    // that owns it. Returns null when no ancestor is marked.
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant mark = w->property("gcWindow");
        if (mark.isValid()) {
            return reinterpret_cast<WindowImpl*>(mark.value<quintptr>());
        }
    }
    return nullptr;
}

std::unique_ptr<WindowImpl> CreateControl(WindowImpl* dialog, const DialogItemTemplate& item,
                                          const QRect& pixels, int radioGroup) {
    // The signal handlers connected in MakeWidget hold impl as a raw pointer, so the returned
    // object must outlive its widget's signals.
    auto impl = std::make_unique<WindowImpl>();
    impl->kind = KindOf(item.kind);
    impl->parent = dialog;
    impl->id = item.id;
    impl->style = item.style;
    impl->exStyle = item.exStyle;
    impl->radioGroup = radioGroup;
    impl->text = item.caption == nullptr ? "" : item.caption;
    // The widget is parented to the dialog's widget, which owns it from then on. If the widget is
    // null, the new impl is discarded.
    QWidget* widget = MakeWidget(impl.get(), item, dialog->widget);
    if (widget == nullptr) {
        return nullptr;
    }
    impl->widget = widget;
    widget->setGeometry(pixels);
    widget->setFocusPolicy(FocusPolicyOf(impl->kind, item.style));
    // What a control does not handle stays with it, as a window keeps its messages.
    widget->setAttribute(Qt::WA_NoMousePropagation);
    widget->setEnabled((item.style & WS_DISABLED) == 0);
    // Called after setEnabled, so a control created disabled lets the pointer through to the
    // dialog.
    SetTakesPointer(impl.get(), widget->isEnabled());
    widget->setVisible((item.style & WS_VISIBLE) != 0);
    // Done last, so every inner widget the control built is found and filtered. The dialog's
    // widget acts as the key filter.
    AdoptControlWidget(impl.get(), widget, dialog->widget);
    return impl;
}

} // namespace window_detail
