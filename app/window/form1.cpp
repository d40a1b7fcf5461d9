// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Building the window: the controls from the stored layout, the two tasks' groups, the names
// screen readers announce, and the signals connected to the handlers (form1_handlers.cpp).

#include "app/window/form1.h"

#include "app/captions.h"
#include "app/window/form1_layout.h"
#include "app/window/graph_reader.h"
#include "platform/controls.h"
#include "platform/form_services.h"
#include "platform/palette_rule.h"
#include "platform/picture_box.h"
#include "platform/twips.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/window/accrual_icon.xpm"

namespace app {

QImage Form1Icon()
{
    return QImage(accrual_xpm);
}

namespace {

QRect pixelGeometry(const ControlLayout &c)
{
    using platform::TwipsToPixels;
    return {TwipsToPixels(c.left), TwipsToPixels(c.top), TwipsToPixels(c.width),
            TwipsToPixels(c.height)};
}

QString captionOf(const ControlLayout &c)
{
    return c.caption ? Form1::tr(c.caption) : QString();
}

template <typename Member> struct MemberType;
template <typename T, typename Group> struct MemberType<T Group::*>
{
    using type = T;
};

template <typename Control> void setCaption(Control *control, const QString &caption)
{
    if constexpr (std::is_same_v<Control, platform::CommandButton> ||
                  std::is_same_v<Control, platform::Label>) {
        control->setText(caption);
    } else {
        Q_UNUSED(control);
        Q_UNUSED(caption);
    }
}

bool takesFocus(ControlKind kind)
{
    return kind == ControlKind::CommandButton || kind == ControlKind::TextBox ||
           kind == ControlKind::PictureBox;
}

} // namespace

Form1::Form1(platform::FormServices &services, QWidget *parent, qreal pictureRatio)
    : QWidget(parent), m_services(services), m_pictureRatio(pictureRatio)
{
    platform::LeaveEmptyLabelsOut(this);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QPixmap::fromImage(Form1Icon())));
    setFont(MakeFont(FontId::Window));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // The window's face is the controls' own in an inactive window too.
    platform::KeepPaletteRule(this);
    // Never smaller than the layout, whose controls would be clipped; larger leaves them
    // where they are.
    const QSize client(platform::TwipsToPixels(ClientWidthTwips),
                       platform::TwipsToPixels(ClientHeightTwips));
    setMinimumSize(client);
    resize(client);

    buildFromLayout();
    bindEvents();
    m_graphReader = new GraphReader(*picture(), m_services, this);
    addQuitKeys();
    Form_Load();

    // The platform's first focus: the lowest tab index that can take it.
    buttons().Command1->setFocus(Qt::OtherFocusReason);
}

void Form1::buildFromLayout()
{
    orderTabs(createControls());
    m_calculation = resolve(CalculationModeLayout());
    m_graph = resolve(GraphModeLayout());
    describeForScreenReaders();
}

// Creates the control of one row and stores it in the row's slot.
QWidget *Form1::createControl(const ControlLayout &c)
{
    QWidget *container = this;
    if (c.container) {
        container = m_frames.*c.container;
    }
    return std::visit(
        [&](auto slot) -> QWidget * {
            using Member = decltype(slot); // Control *Group::*
            using Control = std::remove_pointer_t<typename MemberType<Member>::type>;
            Control *control = nullptr;
            if constexpr (std::is_same_v<Control, platform::Frame>) {
                control = new platform::Frame(captionOf(c), container);
            } else if constexpr (std::is_same_v<Control, platform::PictureBox>) {
                control = new platform::PictureBox(container, m_pictureRatio);
            } else {
                control = new Control(container);
                setCaption(control, captionOf(c));
            }
            groupOf(control).*slot = control;
            return control;
        },
        c.slot);
}

std::vector<Form1::TabStop> Form1::createControls()
{
    std::vector<TabStop> focusable;
    // A frame takes its caption's font once its children exist: a text box lays out its
    // empty text in its parent's font as it is made, and in the caption's font that would
    // load a font engine the window never draws with.
    std::vector<std::pair<QWidget *, FontId>> frames;
    for (const ControlLayout &c : Form1Layout()) {
        QWidget *control = createControl(c);
        control->setObjectName(QString::fromLatin1(c.name));
        control->setGeometry(pixelGeometry(c));
        // Set on every control: a font set only on a frame would pass to its children.
        if (c.kind() == ControlKind::Frame) {
            frames.emplace_back(control, c.font);
        } else {
            control->setFont(MakeFont(c.font));
        }
        if (auto *label = qobject_cast<platform::Label *>(control)) {
            label->setFitsCaptionToWidth(true);
        }
        if (c.kind() == ControlKind::PictureBox) {
            control->setFocusPolicy(Qt::StrongFocus);
        }
        if (takesFocus(c.kind())) {
            focusable.push_back({c.tabIndex, control});
        }
    }
    for (const auto &[frame, font] : frames) {
        frame->setFont(MakeFont(font));
    }
    return focusable;
}

// Ascending tab index over the controls that can take the focus.
void Form1::orderTabs(std::vector<TabStop> focusable)
{
    std::sort(focusable.begin(), focusable.end(),
              [](const TabStop &a, const TabStop &b) { return a.tabIndex < b.tabIndex; });
    for (std::size_t i = 1; i < focusable.size(); ++i) {
        QWidget::setTabOrder(focusable[i - 1].control, focusable[i].control);
    }
}

Form1::ModeGroup Form1::resolve(const ModeLayout &mode) const
{
    ModeGroup group{.modeButton = m_buttons.*mode.modeButton,
                    .frame = m_frames.*mode.frame,
                    .fields = {},
                    .enterChain = {},
                    .ok = m_buttons.*mode.ok};
    group.enterChain.resize(mode.fields.size());
    for (const EntryFieldLayout &entry : mode.fields) {
        group.fields.push_back({m_text.*entry.field, m_labels.*entry.caption, entry.role});
        group.enterChain[std::size_t(entry.enterPlace)] = m_text.*entry.field;
    }
    return group;
}

void Form1::describeForScreenReaders()
{
    // Screen readers announce each entry field by its caption.
    for (const ModeGroup *mode : m_groups) {
        for (const EntryField &entry : mode->fields) {
            entry.caption->setBuddy(entry.field);
            entry.field->setAccessibleName(entry.caption->text());
            entry.field->setMaxLength(EntryFieldMaxLength);
            // Qt gives a field without a description of its own its tooltip as one.
            entry.field->setToolTip(tr(HintOf(entry.role)));
        }
    }
    // A result box the user types into takes any length.
    textBoxes().Text8->setMaxLength(std::numeric_limits<int>::max());
    textBoxes().Text8->setAccessibleName(AccruedSumCaption());
    picture()->setAccessibleName(tr("График наращенной суммы"));
}

// The desktop's key to quit (Ctrl+Q) does what «ВЫХОД» does, from anywhere in the window.
void Form1::addQuitKeys()
{
    auto *quit = new QAction(this);
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit);
    // A platform without a quit key of its own (Windows' key scheme, or none at all).
    if (!keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q))) {
        keys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    }
    quit->setShortcuts(keys);
    quit->setShortcutContext(Qt::WindowShortcut);
    addAction(quit);
    connect(quit, &QAction::triggered, this, &Form1::Command5_Click);
}

void Form1::bindEvents()
{
    connect(m_buttons.Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(m_buttons.Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(m_buttons.Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(m_buttons.Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(m_buttons.Command5, &QPushButton::clicked, this, &Form1::Command5_Click);

    // The nine entry fields share two handlers; only the field and its successor differ.
    for (const ModeGroup *mode : m_groups) {
        const std::vector<platform::TextBox *> &chain = mode->enterChain;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            platform::TextBox *field = chain[i];
            QWidget *successor = i + 1 < chain.size() ? static_cast<QWidget *>(chain[i + 1])
                                                      : static_cast<QWidget *>(mode->ok);
            connect(field, &QLineEdit::textChanged, this,
                    [this, field] { NumericFieldFilter(field); });
            connect(field, &platform::TextBox::KeyPress, this,
                    [this, successor](int keyAscii) { EnterChain(successor, keyAscii); });
        }
    }
}

platform::TextBox *Form1::ModeGroup::field(ParameterRole role) const
{
    const auto entry = std::find_if(fields.begin(), fields.end(),
                                    [role](const EntryField &e) { return e.role == role; });
    return entry != fields.end() ? entry->field : nullptr;
}

} // namespace app
