/*
 * Builds the program's window from the layout table, wires its controls and runs its two tasks:
 * computing one accrued sum, and drawing the sum as a graph. The constructor creates the controls,
 * connects them and then sets the idle state, in that order, because the later steps use the
 * pointers the first one stores. A mode button opens one frame and locks both mode buttons; that
 * frame's OK button checks the texts, calculates, shows the result and locks the frame again. A
 * refused input or failed calculation ends in a message box with the mode still open.
 */
#include "app/form1.h"

#include "app/form1_layout.h"
#include "app/graph_drawing.h"
#include "core/conversions.h"
#include "core/sampling.h"
#include "input/numeric_field_filter.h"
#include "input/parameter_check.h"
#include "platform/controls.h"
#include "platform/form_services.h"
#include "platform/picture_box.h"

#include <QHash>
#include <QIcon>

#include <algorithm>
#include <array>
#include <vector>

// The icon lives in this static library; make sure the linker keeps it. The macro
// cannot stand inside a namespace.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace app {

namespace {

const QString ParameterErrorTitle = QStringLiteral("Ошибка при задании параметров");

// Every place and size in the table is a multiple of 15 twips, so the integer division loses
// nothing: Command1 at 240, 120 with size 2295 by 375 becomes 16, 8 and 153 by 25 pixels. A value
// off that grid would be cut toward zero.
QRect pixelGeometry(const ControlLayout &c)
{
    return {TwipsToPixels(c.left), TwipsToPixels(c.top), TwipsToPixels(c.width),
            TwipsToPixels(c.height)};
}

QWidget *createControl(const ControlLayout &c, QWidget *container)
{
    const QString caption = c.caption ? QString::fromUtf8(c.caption) : QString();
    switch (c.kind) {
    case ControlKind::CommandButton: {
        auto *button = new platform::CommandButton(container);
        button->setText(caption);
        return button;
    }
    case ControlKind::Frame: {
        return new platform::Frame(caption, container);
    }
    case ControlKind::Label: {
        auto *label = new platform::Label(container);
        label->setText(caption);
        return label;
    }
    case ControlKind::TextBox:
        return new platform::TextBox(container);
    case ControlKind::PictureBox: {
        auto *picture = new platform::PictureBox(container);
        // Lets the picture take the focus by Tab as well as by click; buildFromLayout counts it
        // among the tab stops.
        picture->setFocusPolicy(Qt::StrongFocus);
        return picture;
    }
    }
    // Reached only by a kind outside the enumeration. The caller uses the result at once, so a new
    // ControlKind needs its own case above.
    return nullptr;
}

// The cast is unchecked: a name must be asked for as the type createControl makes for its kind. A
// name that is not in the hash gives a null pointer.
template <typename T> T *take(const QHash<QString, QWidget *> &controls, const char *name)
{
    return static_cast<T *>(controls.value(QString::fromLatin1(name)));
}

} // namespace

Form1::Form1(platform::FormServices &services, QWidget *parent)
    : QWidget(parent), m_services(services)
{
    initResources();
    // Has to precede buildFromLayout, which files the window under this name so that table rows
    // with the container "Form1" find their parent.
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QStringLiteral(":/accrual.xpm")));
    setFont(MakeFont(FontId::Window));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    resize(TwipsToPixels(ClientWidthTwips), TwipsToPixels(ClientHeightTwips));

    buildFromLayout();
    bindEvents();
    Form_Load();

    // The platform's first focus: the lowest tab index that can take it.
    m_buttons.Command1->setFocus(Qt::OtherFocusReason);
}

void Form1::buildFromLayout()
{
    QHash<QString, QWidget *> controls;
    controls.insert(objectName(), this);
    // A container's row must come before the rows it holds. Otherwise the lookup gives a null
    // parent and the control would become a window of its own.
    for (const ControlLayout &c : Form1Layout()) {
        QWidget *control = createControl(c, controls.value(QString::fromLatin1(c.container)));
        control->setObjectName(QString::fromLatin1(c.name));
        control->setGeometry(pixelGeometry(c));
        // Set on every control: a font set only on a frame would pass to its children.
        control->setFont(MakeFont(c.font));
        // Comes after the geometry and the font, since a fit to the width depends on both.
        if (auto *label = qobject_cast<platform::Label *>(control)) {
            label->fitCaptionToWidth();
        }
        controls.insert(control->objectName(), control);
    }

    // The braces fill each group by position. Two names of the same type swapped here would still
    // compile, and the handlers would then work on the wrong control.
    m_buttons = {take<platform::CommandButton>(controls, "Command1"),
                 take<platform::CommandButton>(controls, "Command2"),
                 take<platform::CommandButton>(controls, "Command3"),
                 take<platform::CommandButton>(controls, "Command4"),
                 take<platform::CommandButton>(controls, "Command5")};
    m_frames = {take<platform::Frame>(controls, "Frame1"),
                take<platform::Frame>(controls, "Frame2")};
    m_labels = {
        take<platform::Label>(controls, "Label1"),  take<platform::Label>(controls, "Label2"),
        take<platform::Label>(controls, "Label3"),  take<platform::Label>(controls, "Label4"),
        take<platform::Label>(controls, "Label5"),  take<platform::Label>(controls, "Label6"),
        take<platform::Label>(controls, "Label7"),  take<platform::Label>(controls, "Label8"),
        take<platform::Label>(controls, "Label9"),  take<platform::Label>(controls, "Label10"),
        take<platform::Label>(controls, "Label11"), take<platform::Label>(controls, "Label12")};
    m_text = {
        take<platform::TextBox>(controls, "Text1"), take<platform::TextBox>(controls, "Text2"),
        take<platform::TextBox>(controls, "Text3"), take<platform::TextBox>(controls, "Text4"),
        take<platform::TextBox>(controls, "Text5"), take<platform::TextBox>(controls, "Text6"),
        take<platform::TextBox>(controls, "Text7"), take<platform::TextBox>(controls, "Text8"),
        take<platform::TextBox>(controls, "Text9"), take<platform::TextBox>(controls, "Text10")};
    m_picture = take<platform::PictureBox>(controls, "Picture1");

    // Tab order: ascending tab index over the controls that can take the focus.
    std::vector<const ControlLayout *> focusable;
    // Frames and labels have tab indexes too, but are left out because they are no tab stops. The
    // stored pointers outlive the loop, as they point into the static table and not at a copy.
    for (const ControlLayout &c : Form1Layout()) {
        if (c.kind == ControlKind::CommandButton || c.kind == ControlKind::TextBox ||
            c.kind == ControlKind::PictureBox) {
            focusable.push_back(&c);
        }
    }
    std::sort(
        focusable.begin(), focusable.end(),
        [](const ControlLayout *a, const ControlLayout *b) { return a->tabIndex < b->tabIndex; });
    // Each call places one control right behind its predecessor, so the pairs must be linked in
    // ascending order. The chain starts Command1 (0), Text1 (3), Text2 (4), Text3 (5), Text4 (6);
    // Text9 (24) and Text10 (26) come last, unlike in the Enter chain of bindEvents.
    for (std::size_t i = 1; i < focusable.size(); ++i) {
        QWidget::setTabOrder(controls.value(QString::fromLatin1(focusable[i - 1]->name)),
                             controls.value(QString::fromLatin1(focusable[i]->name)));
    }

    // Screen readers announce each entry field by its caption.
    const std::pair<platform::Label *, platform::TextBox *> captions[] = {
        {m_labels.Label1, m_text.Text1}, {m_labels.Label2, m_text.Text2},
        {m_labels.Label3, m_text.Text3}, {m_labels.Label9, m_text.Text9},
        {m_labels.Label4, m_text.Text4}, {m_labels.Label5, m_text.Text5},
        {m_labels.Label6, m_text.Text6}, {m_labels.Label10, m_text.Text10},
        {m_labels.Label7, m_text.Text7}};
    for (const auto &[label, field] : captions) {
        label->setBuddy(field);
        field->setAccessibleName(label->text());
        field->setMaxLength(EntryFieldMaxLength);
    }
    // Text8 gets a fixed name because its heading, Label8, is blanked and rewritten while the
    // program runs.
    m_text.Text8->setAccessibleName(QStringLiteral("Наращенная сумма"));
    m_picture->setAccessibleName(QStringLiteral("График наращенной суммы"));
}

void Form1::bindEvents()
{
    connect(m_buttons.Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(m_buttons.Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(m_buttons.Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(m_buttons.Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(m_buttons.Command5, &QPushButton::clicked, this, &Form1::Command5_Click);

    // The nine entry fields share two handlers; only the field and its successor differ.
    const std::pair<platform::TextBox *, QWidget *> chain[] = {
        {m_text.Text1, m_text.Text2},      {m_text.Text2, m_text.Text3},
        {m_text.Text3, m_text.Text9},      {m_text.Text9, m_buttons.Command3},
        {m_text.Text4, m_text.Text5},      {m_text.Text5, m_text.Text6},
        {m_text.Text6, m_text.Text10},     {m_text.Text10, m_text.Text7},
        {m_text.Text7, m_buttons.Command4}};
    // The lambdas outlive both the loop and the chain array, so they capture copies of the
    // pointers rather than references to the bindings.
    for (const auto &[field, successor] : chain) {
        connect(field, &QLineEdit::textChanged, this,
                [this, field = field] { NumericFieldFilter(field); });
        connect(field, &platform::TextBox::KeyPress, this,
                [this, successor = successor](int keyAscii) { EnterChain(successor, keyAscii); });
    }
}

// The captions of the entry fields only. Label8, Label11 and Label12 belong to the results and are
// not dimmed with the mode.
std::array<platform::Label *, 9> Form1::inputLabels() const
{
    return {m_labels.Label1, m_labels.Label2, m_labels.Label3, m_labels.Label4, m_labels.Label5,
            m_labels.Label6, m_labels.Label7, m_labels.Label9, m_labels.Label10};
}

// Sets the idle state once, from the constructor. The two mode buttons are not touched: they are
// still enabled from their creation, and this is what makes the state idle.
void Form1::Form_Load()
{
    m_picture->Cls();
    for (platform::Label *label : inputLabels()) {
        label->setEnabled(false);
    }
    m_labels.Label12->setVisible(false);
    m_labels.Label8->setText(QString());
    for (platform::TextBox *field :
         {m_text.Text1, m_text.Text2, m_text.Text3, m_text.Text4, m_text.Text5, m_text.Text6,
          m_text.Text7, m_text.Text8, m_text.Text9, m_text.Text10}) {
        field->setText(QString());
    }
    // Disabling a frame also disables the fields and the OK button inside it, so they need no
    // flags of their own.
    m_frames.Frame1->setEnabled(false);
    m_frames.Frame2->setEnabled(false);
}

// The order matters: a field in a disabled frame cannot take the focus, so the frame opens first,
// and the focus leaves Command1 before that button is disabled, or Qt would pass it on to another
// control by itself.
void Form1::Command1_Click()
{
    m_frames.Frame1->setEnabled(true);
    m_frames.Frame2->setEnabled(false);
    m_services.SetFocus(m_text.Text1);
    m_buttons.Command1->setEnabled(false);
    m_buttons.Command2->setEnabled(false);
    for (platform::Label *label :
         {m_labels.Label1, m_labels.Label2, m_labels.Label3, m_labels.Label9}) {
        label->setEnabled(true);
    }
    m_labels.Label8->setText(QString());
}

// The counterpart of Command1_Click for Frame2, with the same order of steps. With both mode
// buttons locked, the other task can start only after this one succeeds.
void Form1::Command2_Click()
{
    m_frames.Frame1->setEnabled(false);
    m_frames.Frame2->setEnabled(true);
    m_services.SetFocus(m_text.Text4);
    m_buttons.Command1->setEnabled(false);
    m_buttons.Command2->setEnabled(false);
    for (platform::Label *label :
         {m_labels.Label4, m_labels.Label5, m_labels.Label6, m_labels.Label7, m_labels.Label10}) {
        label->setEnabled(true);
    }
    m_labels.Label8->setText(QString());
}

// All checks and the calculation come before the first change to the window, so each early return
// leaves the fields and the mode as the user had them.
void Form1::Command3_Click()
{
    if (!ParameterCheck({m_text.Text1, m_text.Text2, m_text.Text3, m_text.Text9})) {
        return;
    }
    if (!PeriodsCheck(m_text.Text3)) {
        return;
    }
    const float loanSum = core::DoubleToSingle(input::NumberOf(m_text.Text1->text()));
    const float accrualRate = core::DoubleToSingle(input::NumberOf(m_text.Text9->text()));
    const float taxRate = core::DoubleToSingle(input::NumberOf(m_text.Text2->text()));
    // The dereference relies on PeriodsCheck having accepted this same text above.
    const std::int16_t periods = *input::PeriodsOf(m_text.Text3->text());

    const core::SumResult result = core::s(loanSum, accrualRate, taxRate, periods);
    if (!result.ok()) {
        showSumFailure(result.failure);
        return;
    }
    m_text.Text8->setText(QString::fromStdString(core::SingleToText(result.value)));
    m_frames.Frame1->setEnabled(false);
    m_frames.Frame2->setEnabled(false);
    m_buttons.Command1->setEnabled(true);
    m_buttons.Command2->setEnabled(true);
    m_picture->Cls();
    // The description told of the graph that has just been wiped, so it must go with it.
    m_picture->setAccessibleDescription(QString());
    for (platform::Label *label : inputLabels()) {
        label->setEnabled(false);
    }
    m_labels.Label8->setText(QStringLiteral("Наращенная сумма"));
    // The frame that held the focus is disabled now; rest it on the task just finished.
    m_services.SetFocus(m_buttons.Command1);
}

void Form1::Command4_Click()
{
    // The order of the list decides which field is named when several fail: the index that comes
    // back refers to it.
    if (!ParameterCheck({m_text.Text4, m_text.Text5, m_text.Text6, m_text.Text7, m_text.Text10})) {
        return;
    }
    if (!PeriodsCheck(m_text.Text6)) {
        return;
    }
    // An endless or minutes-long pass would freeze the window.
    if (!core::WithinVertexBound(*input::PeriodsOf(m_text.Text6->text()),
                                 input::NumberOf(m_text.Text7->text()))) {
        warnParameter(m_text.Text7, QStringLiteral("Слишком малый шаг"));
        return;
    }

    // The graph is drawn out of sight and shown whole; one that fails leaves the last one.
    m_picture->BeginPage();
    m_picture->Cls();
    core::GraphSetup setup;
    setup.loanSum = core::DoubleToSingle(input::NumberOf(m_text.Text4->text()));
    setup.accrualRate = core::DoubleToSingle(input::NumberOf(m_text.Text10->text()));
    setup.periods = *input::PeriodsOf(m_text.Text6->text());
    setup.taxRate = core::DoubleToSingle(input::NumberOf(m_text.Text5->text()));
    // The step stays a double, while the sum and both rates are narrowed to single precision.
    setup.step = input::NumberOf(m_text.Text7->text());
    // Each stage runs only if the one before it succeeded. They share setup: the drawing scales
    // itself by the largest sum found in the sampling.
    core::SumFailure failure = core::StartSampling(setup);
    if (failure == core::SumFailure::None) {
        failure = core::SamplingPass(setup);
    }
    if (failure == core::SumFailure::None) {
        failure = DrawGraph(*m_picture, setup);
    }
    if (failure != core::SumFailure::None) {
        // The page opened above must be closed on both ways out, here by discarding it and below
        // by showing it. The mode stays open, so the user can change the values and try again.
        m_picture->DiscardPage();
        showSumFailure(failure);
        return;
    }
    m_picture->ShowPage();

    const QString largest = QString::fromStdString(core::SingleToText(setup.largestSum));
    m_labels.Label11->setText(largest);
    m_labels.Label12->setVisible(true);
    ReturnToStartMode();
    // Each arg call fills the lowest marker left, so the periods must come before the largest sum.
    m_picture->setAccessibleDescription(
        QStringLiteral("Наращенная сумма от 0 до %1 периодов, наибольшая %2")
            .arg(setup.periods)
            .arg(largest));
    m_services.SetFocus(m_buttons.Command2);
}

void Form1::Command5_Click()
{
    m_services.End();
}

// Resets the flags only; texts, picture and focus are left to the caller. The focus should be
// moved afterwards, because the frame that held it is disabled and the mode buttons can take it
// only from here on.
void Form1::ReturnToStartMode()
{
    m_frames.Frame1->setEnabled(false);
    m_frames.Frame2->setEnabled(false);
    m_buttons.Command1->setEnabled(true);
    m_buttons.Command2->setEnabled(true);
    for (platform::Label *label : inputLabels()) {
        label->setEnabled(false);
    }
}

// Runs on every change of the text, typed, pasted or set by the program. A refused text is dropped
// whole, not just its last character.
void Form1::NumericFieldFilter(platform::TextBox *field)
{
    // An accepted text is never written back, so the nested change that the emptying
    // raises finds an empty text and stops.
    if (!input::IsNumericText(field->text())) {
        field->setText(QString());
    }
}

// 13 is the carriage return, the Enter key; other keys do nothing here. On a frame's last field
// Enter only moves to the OK button and does not press it.
void Form1::EnterChain(QWidget *successor, int keyAscii)
{
    if (keyAscii == 13) {
        m_services.SetFocus(successor);
    }
}

bool Form1::ParameterCheck(std::initializer_list<platform::TextBox *> fields)
{
    std::vector<QString> texts;
    texts.reserve(fields.size());
    for (platform::TextBox *field : fields) {
        texts.push_back(field->text());
    }
    // The texts stand in the order of the fields, so the index found also picks the field: 3 in
    // Command3's list means Text9. The test is for presence, so a failure at index 0 counts too.
    const std::optional<std::size_t> failing = input::FirstFailingParameter(texts);
    if (!failing) {
        return true;
    }
    warnParameter(fields.begin()[*failing], QStringLiteral("Не заданы параметры для расчета"));
    return false;
}

// Must pass before a caller dereferences PeriodsOf for the same field. The number ends up in a
// 16-bit signed integer, whose largest value is 32767.
bool Form1::PeriodsCheck(platform::TextBox *field)
{
    if (input::PeriodsOf(field->text())) {
        return true;
    }
    warnParameter(field, QStringLiteral("Слишком большое число периодов"));
    return false;
}

// The focus moves after the message box call, so the user returns to the field that was refused.
void Form1::warnParameter(platform::TextBox *field, const QString &prompt)
{
    m_services.MsgBox(this, prompt, platform::OkExclamation, ParameterErrorTitle);
    m_services.SetFocus(field);
}

// Expects a real failure, which both callers have tested for: whatever is not Overflow, None
// included, would get the second title.
void Form1::showSumFailure(core::SumFailure failure)
{
    m_services.MsgBox(this, QStringLiteral("Ошибка при вычислении!"), platform::OkOnly,
                      failure == core::SumFailure::Overflow
                          ? QStringLiteral("Переполнение")
                          : QStringLiteral("Недопустимая операция"));
}

} // namespace app
