// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window/form1.h"

#include "app/result_text.h"
#include "app/window/form1_layout.h"
#include "app/window/graph_command.h"
#include "app/window/graph_reader.h"
#include "core/sampling.h"
#include "core/smallest_step.h"
#include "input/messages.h"
#include "input/numeric_field_filter.h"
#include "input/read_terms.h"
#include "platform/controls.h"
#include "platform/form_services.h"
#include "platform/picture_box.h"
#include "platform/twips.h"

#include <QIcon>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <variant>
#include <vector>

// The icon lives in this static library; make sure the linker keeps it. The macro
// cannot stand inside a namespace.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace app {

namespace {

const QString ParameterErrorTitle = input::ParameterErrorTitle();

QRect pixelGeometry(const ControlLayout &c)
{
    using platform::TwipsToPixels;
    return {TwipsToPixels(c.left), TwipsToPixels(c.top), TwipsToPixels(c.width),
            TwipsToPixels(c.height)};
}

QString captionOf(const ControlLayout &c)
{
    return c.caption ? QString::fromUtf8(c.caption) : QString();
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

// The step is named in a form the user can type into the step field as it is.
QString TinyStepPrompt(std::int16_t periods)
{
    return input::TinyStepPrompt(periods, QString::fromStdString(core::SmallestStepText(periods)));
}

Form1::Form1(platform::FormServices &services, QWidget *parent, qreal pictureRatio)
    : QWidget(parent), m_services(services), m_pictureRatio(pictureRatio)
{
    initResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QStringLiteral(":/accrual.xpm")));
    setFont(MakeFont(FontId::Window));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // Never smaller than the layout, whose controls would be clipped; larger leaves them
    // where they are.
    const QSize client(platform::TwipsToPixels(ClientWidthTwips),
                       platform::TwipsToPixels(ClientHeightTwips));
    setMinimumSize(client);
    resize(client);

    buildFromLayout();
    bindEvents();
    m_graphReader = new GraphReader(*picture(), m_services, this);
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
    for (const ControlLayout &c : Form1Layout()) {
        QWidget *control = createControl(c);
        control->setObjectName(QString::fromLatin1(c.name));
        control->setGeometry(pixelGeometry(c));
        // Set on every control: a font set only on a frame would pass to its children.
        control->setFont(MakeFont(c.font));
        if (auto *label = qobject_cast<platform::Label *>(control)) {
            label->fitCaptionToWidth();
        }
        if (c.kind() == ControlKind::PictureBox) {
            control->setFocusPolicy(Qt::StrongFocus);
        }
        if (takesFocus(c.kind())) {
            focusable.push_back({c.tabIndex, control});
        }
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
    ModeGroup group{m_buttons.*mode.modeButton, m_frames.*mode.frame, {}, {}, m_buttons.*mode.ok};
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
            entry.field->setToolTip(QString::fromUtf8(HintOf(entry.role)));
        }
    }
    // A result box the user types into takes any length.
    textBoxes().Text8->setMaxLength(std::numeric_limits<int>::max());
    textBoxes().Text8->setAccessibleName(QStringLiteral("Наращенная сумма"));
    picture()->setAccessibleName(QStringLiteral("График наращенной суммы"));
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

void Form1::Form_Load()
{
    picture()->Cls();
    disableInputLabels();
    labels().Label12->setVisible(false);
    labels().Label8->setText(QString());
    for (const ModeGroup *mode : m_groups) {
        for (platform::TextBox *field : mode->enterChain) {
            field->setText(QString());
        }
    }
    textBoxes().Text8->setText(QString());
    for (const ModeGroup *mode : m_groups) {
        mode->frame->setEnabled(false);
    }
}

// No variable holds the mode: StartMode, CalculationMode and GraphMode are patterns of the
// Enabled flags of the two frames, the two mode buttons and the nine input labels.
void Form1::Command1_Click()
{
    enterMode(m_calculation);
}

void Form1::Command2_Click()
{
    enterMode(m_graph);
}

// The frame is enabled before the focus moves into it, and the focus has left the clicked
// button before the button is disabled.
void Form1::enterMode(const ModeGroup &entered)
{
    for (const ModeGroup *mode : m_groups) {
        mode->frame->setEnabled(mode == &entered);
    }
    m_services.SetFocus(entered.enterChain.front());
    for (const ModeGroup *mode : m_groups) {
        mode->modeButton->setEnabled(false);
    }
    for (const EntryField &entry : entered.fields) {
        entry.caption->setEnabled(true);
    }
    labels().Label8->setText(QString());
}

void Form1::Command3_Click()
{
    const std::optional<Parameters> p = checkedParameters(m_calculation);
    if (!p) {
        return;
    }
    const core::SumResult result = core::s(p->terms);
    if (!result.ok()) {
        showSumFailure(m_calculation, result.failure);
        return;
    }
    m_text.Text8->setText(ResultText(result.value));
    // ReturnToStartMode in its two halves, with an earlier graph erased between them.
    reopenModeButtons();
    picture()->Cls();
    m_graphReader->clearGraph();
    disableInputLabels();
    labels().Label8->setText(QStringLiteral("Наращенная сумма"));
    // The frame that held the focus is disabled now; rest it on the task just finished.
    m_services.SetFocus(m_calculation.modeButton);
}

// A failure of s discards the page, so the last graph and its labels stay on screen.
void Form1::Command4_Click()
{
    const std::optional<Parameters> p = checkedParameters(m_graph);
    if (!p) {
        return;
    }
    // The graph is drawn out of sight and shown whole; one that fails leaves the last one.
    const GraphResult graph = RunGraph(picture()->canvas(), p->terms, p->step);
    if (graph.tooManyVertices) {
        warnParameter(m_graph.field(ParameterRole::Step), TinyStepPrompt(p->periods));
        return;
    }
    // The box's own half of the page its canvas drew: the readout hidden, the picture repainted.
    picture()->hideReadout();
    if (graph.failure != core::SumFailure::None) {
        picture()->DiscardPage();
        showSumFailure(m_graph, graph.failure);
        return;
    }
    picture()->ShowPage();
    const core::GraphSetup &setup = graph.setup;
    const std::uint64_t vertices = graph.vertexCount;

    const QString largest = ResultText(setup.largestSum);
    m_labels.Label11->setText(largest);
    m_labels.Label12->setVisible(true);
    ReturnToStartMode();
    // The report shows the fields as typed beside the numbers read from them.
    const auto typed = [this](ParameterRole role) { return m_graph.field(role)->text(); };
    m_graphReader->showGraph(setup, vertices,
                             {.loanSum = typed(ParameterRole::LoanSum),
                              .taxRate = typed(ParameterRole::TaxRate),
                              .periods = typed(ParameterRole::Periods),
                              .accrualRate = typed(ParameterRole::AccrualRate),
                              .step = typed(ParameterRole::Step)},
                             input::GraphDescription(setup.periods, largest));
    m_services.SetFocus(m_graph.modeButton);
}

void Form1::Command5_Click()
{
    m_services.End();
}

void Form1::ReturnToStartMode()
{
    reopenModeButtons();
    disableInputLabels();
}

void Form1::reopenModeButtons()
{
    for (const ModeGroup *mode : m_groups) {
        mode->frame->setEnabled(false);
    }
    for (const ModeGroup *mode : m_groups) {
        mode->modeButton->setEnabled(true);
    }
}

void Form1::disableInputLabels()
{
    for (const ModeGroup *mode : m_groups) {
        for (const EntryField &entry : mode->fields) {
            entry.caption->setEnabled(false);
        }
    }
}

void Form1::NumericFieldFilter(platform::TextBox *field)
{
    // An accepted text is never written back, so the nested change that the emptying
    // raises finds an empty text and stops.
    if (!input::IsNumericText(field->text())) {
        field->setText(QString());
    }
}

void Form1::EnterChain(QWidget *successor, int keyAscii)
{
    if (keyAscii == platform::EnterKeyAscii) {
        m_services.SetFocus(successor);
    }
}

platform::TextBox *Form1::ModeGroup::field(ParameterRole role) const
{
    const auto entry = std::find_if(fields.begin(), fields.end(),
                                    [role](const EntryField &e) { return e.role == role; });
    return entry != fields.end() ? entry->field : nullptr;
}

std::variant<Form1::Parameters, Form1::Refusal> Form1::readParameters(const ModeGroup &mode) const
{
    input::TermTexts texts;
    std::vector<ParameterRole> order;
    order.reserve(mode.fields.size());
    for (const EntryField &entry : mode.fields) {
        texts.of(entry.role) = entry.field->text();
        order.push_back(entry.role);
    }
    const std::variant<core::LoanTerms, input::TermsRefusal> read = input::ReadTerms(texts, order);
    if (const input::TermsRefusal *refusal = std::get_if<input::TermsRefusal>(&read)) {
        return Refusal{mode.field(refusal->role), refusal->prompt};
    }
    return core::GraphSetupFor(std::get<core::LoanTerms>(read), input::StepOf(texts));
}

std::optional<Form1::Parameters> Form1::checkedParameters(const ModeGroup &mode)
{
    std::variant<Parameters, Refusal> read = readParameters(mode);
    if (const Refusal *refusal = std::get_if<Refusal>(&read)) {
        warnParameter(refusal->field, refusal->prompt);
        return std::nullopt;
    }
    return std::get<Parameters>(read);
}

void Form1::warnParameter(platform::TextBox *field, const QString &prompt)
{
    // The box first, then the focus: the user closes the box before the field takes it.
    m_services.MsgBox(this, prompt, platform::MsgBoxButtons::OkExclamation, ParameterErrorTitle);
    m_services.SetFocus(field);
}

void Form1::showSumFailure(const ModeGroup &mode, core::SumFailure failure)
{
    m_services.MsgBox(this, input::SumFailurePrompt(), platform::MsgBoxButtons::OkOnly,
                      input::SumFailureTitle(failure));
    // Left on "ОК", the digits typed to correct a value would go nowhere and a second Enter
    // would show the same box; the first field of the task, selected, takes them at once.
    platform::TextBox *first = mode.enterChain.front();
    m_services.SetFocus(first);
    first->selectAll();
}

} // namespace app
