// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// A long random session on the real window with the fake services: clicks on every control
// (disabled ones included), Tab and Shift+Tab, Enter and Space, keys typed, texts pasted and
// edited, whole frames filled in. After every event the window must be in exactly one of its
// three modes, the entry fields must hold only digits and points, the program must not have
// ended unless ВЫХОД was pressed, and every "ОК" must do what an independent evaluation of its
// fields says: the sum in Text8, the largest sum in Label11, or the right message box.
//
// CI runs the fixed default seed. A longer run with a fresh seed, and the replay of a failure
// (the seed and the event number are printed with it):
//
//   ACCRUAL_SESSION_SEED=$RANDOM ACCRUAL_SESSION_EVENTS=1000000 QT_QPA_PLATFORM=offscreen
//   QTEST_FUNCTION_TIMEOUT=86400000 build/test/tests/test_random_session
//
// (one command line). QtTest's watchdog ends a test function after 300 seconds, a few hundred
// thousand events; QTEST_FUNCTION_TIMEOUT is its limit in milliseconds, here a day.

#include "app/result_text.h"
#include "tests/support/reference_arithmetic.h"
#include "tests/support/window_fixture.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

using support::FakeServices;
using support::WindowFixture;

using Mode = WindowFixture::Mode;

namespace {

constexpr std::uint64_t DefaultSeed = 20261222;
constexpr long DefaultEvents = 20000;
// Graphs above this many vertices are left undrawn to keep the session fast; the refusal of
// a too small step is checked all the same, since it draws nothing.
constexpr double VertexBudget = 4000;

const QString MissingPrompt = QStringLiteral("Не заданы параметры для расчета");
const QString PeriodsPrompt = QStringLiteral("Число периодов должно быть не больше 32767");
const QString ParameterTitle = QStringLiteral("Ошибка при задании параметров");
const QString SumPrompt = QStringLiteral("Ошибка при вычислении!");
const QString OverflowTitle = QStringLiteral("Переполнение");
const QString InvalidTitle = QStringLiteral("Недопустимая операция");

bool onlyDigitsAndPoints(const QString &text)
{
    for (const QChar c : text) {
        if (c != u'.' && (c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

// The number an entry field's text stands for, read by the C library.
double numberOf(const QString &text)
{
    const std::u16string_view view(reinterpret_cast<const char16_t *>(text.utf16()),
                                   static_cast<std::size_t>(text.size()));
    return support::reference::ReadDecimal(
        view.substr(0, support::reference::NumberPrefixLength(view)));
}

// What one "ОК" must do.
struct Outcome
{
    enum Kind
    {
        Warning,
        SumFailure,
        Success
    } kind = Warning;
    QString prompt;
    QString title;
    QLineEdit *focus = nullptr; // the field a warning or a failure of s puts the focus into
    QString result;             // Text8 or Label11 on success
    bool mayFail = false;       // infinite inputs: a failure inside the curve is possible too
    double vertices = 0;
};

// The window's own wording, which the graph tests pin; each figure takes a few exact vertex
// counts, so the session works out each one once.
QString tinyStepPrompt(std::int16_t periods)
{
    static std::map<std::int16_t, QString> known;
    if (const auto found = known.find(periods); found != known.end())
        return found->second;
    return known.emplace(periods, app::TinyStepPrompt(periods)).first->second;
}

// The curve's vertex count: the division is one off at most, so only next to the bound
// is the step summed the way the curve's loop sums it.
double curveVertices(std::int16_t periods, double step)
{
    const double estimate = std::floor(periods / step) + 1;
    if (std::abs(estimate - 1e7) > 2)
        return estimate;
    double count = 0;
    for (double x = 0; !(x > periods) && count <= 1e7; x += step)
        ++count;
    return count;
}

Outcome warn(const QString &prompt, QLineEdit *field)
{
    Outcome o;
    o.prompt = prompt;
    o.title = ParameterTitle;
    o.focus = field;
    return o;
}

Outcome failedSum(support::reference::Failure failure, QLineEdit *firstField)
{
    Outcome o;
    o.kind = Outcome::SumFailure;
    o.focus = firstField;
    o.prompt = SumPrompt;
    o.title = failure == support::reference::Failure::Overflow ? OverflowTitle : InvalidTitle;
    return o;
}

// The first field that is empty or reads 0, in the order the check takes them.
QLineEdit *firstMissing(std::initializer_list<QLineEdit *> fields)
{
    for (QLineEdit *field : fields) {
        if (field->text().isEmpty() || numberOf(field->text()) == 0.0)
            return field;
    }
    return nullptr;
}

} // namespace

class TestRandomSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void session();

private:
    enum class Key
    {
        None,
        Activates
    };

    std::uint64_t pick(std::uint64_t n) { return m_rng() % n; }
    bool chance(int percent) { return pick(100) < std::uint64_t(percent); }

    const app::Form1::TextBoxes &textBoxes() const { return m_window->textBoxes(); }
    const app::Form1::Buttons &buttons() const { return m_window->buttons(); }
    QWidget *focusOrWindow() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : m_window->form.get();
    }

    QString number(int maxDigits, bool point);
    QString plausible(QLineEdit *field);
    QString pasteText();

    Outcome calculationOutcome() const;
    Outcome graphOutcome() const;

    // Runs one random event; the button it presses, if any.
    QWidget *runEvent();
    void clickAt(QWidget *target);
    void keyTo(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool heavyGraph() const;

    bool checkOk(QWidget *pressed, Mode before, const Outcome &expected, qsizetype boxesBefore,
                 const QString &text8Before);
    bool checkInvariants(QWidget *pressed);
    bool fail(const QString &what);

    std::mt19937_64 m_rng;
    std::uint64_t m_seed = DefaultSeed;
    long m_event = 0;
    std::unique_ptr<WindowFixture> m_window;
    std::optional<QString> m_largest; // Label11 since the last graph of this window
    std::deque<QString> m_recent;
    QString m_failure;
    bool m_clipboard = false;
    QWidget *m_pendingOk = nullptr;
    long m_calculations = 0, m_graphs = 0, m_warnings = 0, m_sumFailures = 0, m_windows = 1;
};

void TestRandomSession::initTestCase()
{
    bool ok = false;
    const std::uint64_t seed = qEnvironmentVariable("ACCRUAL_SESSION_SEED").toULongLong(&ok);
    if (ok)
        m_seed = seed;
    m_rng.seed(m_seed);
    // The offscreen platform may keep no clipboard; pasting then goes in as an insertion.
    QGuiApplication::clipboard()->setText(QStringLiteral("12.5"));
    m_clipboard = QGuiApplication::clipboard()->text() == QStringLiteral("12.5");
}

QString TestRandomSession::number(int maxDigits, bool point)
{
    QString text;
    const int digits = 1 + int(pick(std::uint64_t(maxDigits)));
    for (int i = 0; i < digits; ++i)
        text += QChar(u'0' + int(pick(10)));
    if (point && chance(50))
        text.insert(int(pick(std::uint64_t(text.size() + 1))), u'.');
    return text;
}

// Values a user might type for a field, with the refusals and extremes among them. Periods
// and steps stay small enough that most graphs draw quickly.
QString TestRandomSession::plausible(QLineEdit *field)
{
    if (chance(4))
        return QString();
    if (chance(3))
        return QStringLiteral("0");
    if (field == textBoxes().Text3 || field == textBoxes().Text6) {
        static const char *const periods[] = {"3",  "12",    "1",     "2.5",   "0.4",
                                              "60", "32767", "32768", "40000", "100.5"};
        if (chance(40))
            return QString::fromLatin1(periods[pick(std::size(periods))]);
        return number(2, true);
    }
    if (field == textBoxes().Text7) {
        static const char *const steps[] = {"1",         "0.5", "2",   "0.1",   "10",    "0.0001",
                                            "0.0000001", "3",   ".25", "0.001", "1.5.5", "1000"};
        if (chance(5))
            return QStringLiteral("1") + QString(310, u'0'); // an infinite step
        if (chance(60))
            return QString::fromLatin1(steps[pick(std::size(steps))]);
        return number(1, true) + QString::number(1 + pick(9));
    }
    // Loan sums and rates.
    if (chance(3))
        return QStringLiteral("1") + QString(40, u'0'); // beyond the single range
    if (chance(3))
        return QStringLiteral("0.") + QString(50, u'0') + QStringLiteral("1"); // below it
    static const char *const values[] = {"1000", "0.1", "0.13", "100", "0.05", "13",
                                         "10",   "5",   "1",    "0.2", "2",    "1e9"};
    if (chance(40))
        return QString::fromLatin1(values[pick(std::size(values))]);
    return number(chance(20) ? 12 : 6, true);
}

QString TestRandomSession::pasteText()
{
    switch (pick(10)) {
    case 0:
        return QString();
    case 1:
        return QString(int(1 + pick(40000)), u'9');
    case 2:
        return QStringLiteral("Сумма кредита");
    case 3: {
        QString text;
        for (int i = int(pick(50)); i >= 0; --i)
            text += QString::number(pick(100)) + u'.';
        return text;
    }
    case 4:
        return number(8, true) + QStringLiteral(" ");
    case 5: {
        static const char16_t *const odd[] = {u"1,5",    u"-3",     u"+7",       u"1e5",  u"50%",
                                              u"\u0663", u"\uFF15", u"12\u00B2", u"\t12", u"١٢"};
        return QString::fromUtf16(odd[pick(std::size(odd))]);
    }
    case 6:
        return QString(int(pick(200)), u'.');
    default:
        return number(10, true);
    }
}

Outcome TestRandomSession::calculationOutcome() const
{
    if (QLineEdit *missing = firstMissing(
            {textBoxes().Text1, textBoxes().Text2, textBoxes().Text3, textBoxes().Text9}))
        return warn(MissingPrompt, missing);
    const std::optional<std::int16_t> periods =
        support::reference::RoundToInteger(numberOf(textBoxes().Text3->text()));
    if (!periods)
        return warn(PeriodsPrompt, textBoxes().Text3);
    const support::reference::Sum sum = support::reference::AccruedSum(
        support::reference::RoundToSingle(numberOf(textBoxes().Text1->text())),
        support::reference::RoundToSingle(numberOf(textBoxes().Text9->text())),
        support::reference::RoundToSingle(numberOf(textBoxes().Text2->text())),
        static_cast<float>(*periods));
    if (sum.failure != support::reference::Failure::None)
        return failedSum(sum.failure, textBoxes().Text1);
    Outcome o;
    o.kind = Outcome::Success;
    o.result = app::ResultText(sum.value);
    return o;
}

Outcome TestRandomSession::graphOutcome() const
{
    if (QLineEdit *missing = firstMissing({textBoxes().Text4, textBoxes().Text5, textBoxes().Text6,
                                           textBoxes().Text7, textBoxes().Text10}))
        return warn(MissingPrompt, missing);
    const std::optional<std::int16_t> periods =
        support::reference::RoundToInteger(numberOf(textBoxes().Text6->text()));
    if (!periods)
        return warn(PeriodsPrompt, textBoxes().Text6);
    const double step = numberOf(textBoxes().Text7->text());
    const double vertices = curveVertices(*periods, step);
    if (vertices > 1e7)
        return warn(tinyStepPrompt(*periods), textBoxes().Text7);

    const float loan = support::reference::RoundToSingle(numberOf(textBoxes().Text4->text()));
    const float rate = support::reference::RoundToSingle(numberOf(textBoxes().Text10->text()));
    const float tax = support::reference::RoundToSingle(numberOf(textBoxes().Text5->text()));
    // The sampling starts from the sum at the last period, then takes the sums from 0 on.
    const support::reference::Sum atEnd =
        support::reference::AccruedSum(loan, rate, tax, float(*periods));
    if (atEnd.failure != support::reference::Failure::None)
        return failedSum(atEnd.failure, textBoxes().Text4);
    const support::reference::Sum atStart = support::reference::AccruedSum(loan, rate, tax, 0.0f);
    if (atStart.failure != support::reference::Failure::None)
        return failedSum(atStart.failure, textBoxes().Text4);
    Outcome o;
    o.kind = Outcome::Success;
    // Every step of s is a monotone function of the periods, so the sums sampled in between
    // lie between the two ends, and the largest is the larger end.
    o.result = app::ResultText(std::max(atStart.value, atEnd.value));
    o.mayFail = !std::isfinite(loan) || !std::isfinite(rate) || !std::isfinite(tax);
    o.vertices = vertices;
    o.focus = textBoxes().Text4; // where a failure inside the curve leaves it
    return o;
}

bool TestRandomSession::heavyGraph() const
{
    const Outcome o = graphOutcome();
    return o.kind == Outcome::Success && o.vertices > VertexBudget;
}

void TestRandomSession::clickAt(QWidget *target)
{
    const QPoint at(int(pick(std::uint64_t(std::max(1, target->width())))),
                    int(pick(std::uint64_t(std::max(1, target->height())))));
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

void TestRandomSession::keyTo(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(target, key, modifiers);
}

// A button a key or a click really presses: enabled, and for a key, the one with the focus.
static bool Presses(QWidget *widget, QWidget *button)
{
    return widget == button && button->isEnabled();
}

QWidget *TestRandomSession::runEvent()
{
    WindowFixture &w = *m_window;
    QWidget *const ok3 = buttons().Command3;
    QWidget *const ok4 = buttons().Command4;
    // A press of Command4 that would draw a large graph becomes a Tab instead.
    const auto guarded = [&](QWidget *pressed) { return pressed == ok4 && heavyGraph(); };
    const auto pressedOf = [&](QWidget *widget) -> QWidget * {
        for (QWidget *button : {ok3, ok4, static_cast<QWidget *>(buttons().Command5)}) {
            if (Presses(widget, button))
                return button;
        }
        return nullptr;
    };
    const auto describe = [&](const QString &what) {
        m_recent.push_back(
            QStringLiteral("#%1 %2 (focus %3)").arg(m_event).arg(what, w.focusName()));
        if (m_recent.size() > 25)
            m_recent.pop_front();
    };

    if (QWidget *ok = std::exchange(m_pendingOk, nullptr)) {
        QWidget *pressed = pressedOf(ok);
        if (!guarded(pressed)) {
            describe(QStringLiteral("click ") + ok->objectName());
            WindowFixture::click(ok);
            return pressed;
        }
    }
    const std::uint64_t roll = pick(1000);
    if (roll < 3) {
        describe(QStringLiteral("click Command5"));
        WindowFixture::click(buttons().Command5);
        return buttons().Command5;
    }
    if (roll < 220) {
        // A click on any control, disabled or hidden ones included.
        const QList<QWidget *> all = w.form->findChildren<QWidget *>();
        QList<QWidget *> controls;
        for (QWidget *c : all) {
            if (!c->objectName().isEmpty() && c != buttons().Command5)
                controls.append(c);
        }
        QWidget *target = chance(40)
                              ? static_cast<QWidget *>(std::array<QWidget *, 4>{
                                    buttons().Command1, buttons().Command2, ok3, ok4}[pick(4)])
                              : controls[qsizetype(pick(std::uint64_t(controls.size())))];
        QWidget *pressed = pressedOf(target);
        if (guarded(pressed)) {
            describe(QStringLiteral("Tab instead of a large graph"));
            keyTo(focusOrWindow(), Qt::Key_Tab);
            return nullptr;
        }
        describe(QStringLiteral("click %1%2")
                     .arg(target->objectName(), target->isEnabled() ? "" : " (disabled)"));
        clickAt(target);
        return pressed;
    }
    if (roll < 260) {
        // A click anywhere in the window lands on whatever lies there.
        const QPoint at(int(pick(std::uint64_t(w.form->width()))),
                        int(pick(std::uint64_t(w.form->height()))));
        QWidget *target = w.form->childAt(at);
        if (target == nullptr)
            target = w.form.get();
        if (target == buttons().Command5)
            return nullptr;
        QWidget *pressed = pressedOf(target);
        if (guarded(pressed))
            return nullptr;
        describe(QStringLiteral("click at (%1, %2) on %3")
                     .arg(at.x())
                     .arg(at.y())
                     .arg(target->objectName()));
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                          target->mapFrom(w.form.get(), at));
        return pressed;
    }
    QWidget *focus = focusOrWindow();
    if (roll < 360) {
        const bool back = chance(40);
        describe(back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab"));
        keyTo(focus, back ? Qt::Key_Backtab : Qt::Key_Tab,
              back ? Qt::ShiftModifier : Qt::NoModifier);
        return nullptr;
    }
    if (roll < 460) {
        // Enter, the keypad's Enter, Space; with Shift, Ctrl or Alt an Enter presses nothing.
        const std::uint64_t which = pick(10);
        const Qt::Key key = which < 4 || which >= 8 ? Qt::Key_Return
                            : which < 6             ? Qt::Key_Space
                                                    : Qt::Key_Enter;
        const Qt::KeyboardModifiers modifiers = which == 6   ? Qt::KeypadModifier
                                                : which == 7 ? Qt::ShiftModifier
                                                : which == 8 ? Qt::ControlModifier
                                                : which == 9 ? Qt::AltModifier
                                                             : Qt::NoModifier;
        const bool plain = (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
        QWidget *pressed = plain ? pressedOf(focus) : nullptr;
        if (guarded(pressed))
            return nullptr;
        describe(QStringLiteral("key %1 mod %2").arg(int(key), 0, 16).arg(int(modifiers), 0, 16));
        keyTo(focus, key, modifiers);
        return pressed;
    }
    if (roll < 640) {
        // A character typed: mostly digits and points, else anything.
        static const char16_t others[] = u"aZяЁ,-+ e%*/\u0663\uFF15\u00B2\u00A0\u2212";
        QString c;
        const std::uint64_t kind = pick(10);
        if (kind < 6)
            c = QChar(u'0' + int(pick(10)));
        else if (kind < 8)
            c = QStringLiteral(".");
        else
            c = QChar(others[pick(std::size(others) - 1)]);
        // A space typed on a button is its Space key: a press.
        QWidget *pressed = c == QStringLiteral(" ") ? pressedOf(focus) : nullptr;
        if (guarded(pressed))
            return nullptr;
        describe(QStringLiteral("type '%1'").arg(c));
        WindowFixture::keys(focus, c);
        return pressed;
    }
    if (roll < 720) {
        struct Edit
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        static const Edit edits[] = {
            {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},
            {Qt::Key_Left, Qt::NoModifier},      {Qt::Key_Right, Qt::ShiftModifier},
            {Qt::Key_Home, Qt::NoModifier},      {Qt::Key_End, Qt::ShiftModifier},
            {Qt::Key_A, Qt::ControlModifier},    {Qt::Key_Z, Qt::ControlModifier},
            {Qt::Key_Y, Qt::ControlModifier},    {Qt::Key_X, Qt::ControlModifier},
            {Qt::Key_C, Qt::ControlModifier},    {Qt::Key_Escape, Qt::NoModifier}};
        const Edit &e = edits[pick(std::size(edits))];
        describe(QStringLiteral("edit key %1 mod %2")
                     .arg(int(e.key), 0, 16)
                     .arg(int(e.modifiers), 0, 16));
        keyTo(focus, e.key, e.modifiers);
        return nullptr;
    }
    if (roll < 790) {
        const QString text = pasteText();
        describe(QStringLiteral("paste %1 characters \"%2\"").arg(text.size()).arg(text.left(20)));
        if (m_clipboard) {
            QGuiApplication::clipboard()->setText(text);
            keyTo(focus, Qt::Key_V, Qt::ControlModifier);
        } else if (auto *field = qobject_cast<QLineEdit *>(focus); field && field->isEnabled()) {
            field->insert(text);
        }
        return nullptr;
    }
    if (roll < 810) {
        const QString text = chance(50) ? pasteText().left(30) : number(4, true);
        describe(QStringLiteral("input method commits \"%1\"").arg(text));
        QInputMethodEvent event(QString(), {});
        event.setCommitString(text);
        QCoreApplication::sendEvent(focus, &event);
        return nullptr;
    }
    if (roll < 830) {
        QLineEdit *fields[] = {textBoxes().Text1, textBoxes().Text2,  textBoxes().Text3,
                               textBoxes().Text9, textBoxes().Text4,  textBoxes().Text5,
                               textBoxes().Text6, textBoxes().Text10, textBoxes().Text7,
                               textBoxes().Text8};
        QLineEdit *field = fields[pick(std::size(fields))];
        describe(QStringLiteral("double click %1").arg(field->objectName()));
        QTest::mouseDClick(field, Qt::LeftButton);
        return nullptr;
    }
    // A user filling the active frame in, then pressing its "ОК" or not.
    if (w.mode() == Mode::Start) {
        QWidget *button = chance(50) ? buttons().Command1 : buttons().Command2;
        describe(QStringLiteral("click %1").arg(button->objectName()));
        WindowFixture::click(button);
        return nullptr;
    }
    const bool calculation = w.mode() == Mode::Calculation;
    const std::vector<QLineEdit *> frame =
        calculation
            ? std::vector<QLineEdit *>{textBoxes().Text1, textBoxes().Text2, textBoxes().Text3,
                                       textBoxes().Text9}
            : std::vector<QLineEdit *>{textBoxes().Text4, textBoxes().Text5, textBoxes().Text6,
                                       textBoxes().Text10, textBoxes().Text7};
    QString typed;
    for (QLineEdit *field : frame) {
        if (chance(80)) {
            const QString value = plausible(field);
            typed += field->objectName() + u'=' + value.left(12) + u' ';
            WindowFixture::type(field, value);
        }
    }
    describe(QStringLiteral("fill in ") + typed);
    // Often the next event presses the frame's "ОК".
    if (chance(60))
        m_pendingOk = calculation ? ok3 : ok4;
    return nullptr;
}

bool TestRandomSession::fail(const QString &what)
{
    QString report = QStringLiteral("seed %1, event %2 of the session: %3\nlast events:\n")
                         .arg(m_seed)
                         .arg(m_event)
                         .arg(what);
    for (const QString &e : m_recent)
        report += QStringLiteral("  ") + e + u'\n';
    m_failure = report;
    return false;
}

bool TestRandomSession::checkOk(QWidget *pressed, Mode before, const Outcome &expected,
                                qsizetype boxesBefore, const QString &text8Before)
{
    WindowFixture &w = *m_window;
    const bool graph = pressed == buttons().Command4;
    const QList<FakeServices::Box> &boxes = w.services.boxes;
    const qsizetype shown = boxes.size() - boxesBefore;
    const Mode own = graph ? Mode::Graph : Mode::Calculation;
    if (before != own)
        return shown == 0 || fail(QStringLiteral("a box from an ОК outside its mode"));

    const auto boxIs = [&](const QString &prompt, platform::MsgBoxButtons buttons,
                           const QString &title) {
        const FakeServices::Box &box = boxes.last();
        return shown == 1 && box.prompt == prompt && box.buttons == buttons && box.title == title;
    };
    const QString lastBox =
        shown > 0 ? boxes.last().prompt + u'/' + boxes.last().title : QStringLiteral("none");
    if (expected.kind == Outcome::Warning) {
        if (!boxIs(expected.prompt, platform::MsgBoxButtons::OkExclamation, expected.title))
            return fail(QStringLiteral("expected the warning %1, got %2 box(es), last %3")
                            .arg(expected.prompt)
                            .arg(shown)
                            .arg(lastBox));
        if (QApplication::focusWidget() != expected.focus)
            return fail(QStringLiteral("the warning left the focus on %1, not %2")
                            .arg(w.focusName(), expected.focus->objectName()));
        m_warnings++;
    } else if (expected.kind == Outcome::SumFailure ||
               (expected.mayFail && shown == 1 && boxes.last().prompt == SumPrompt)) {
        if (expected.kind == Outcome::SumFailure &&
            !boxIs(expected.prompt, platform::MsgBoxButtons::OkOnly, expected.title))
            return fail(QStringLiteral("expected the failure %1/%2, got %3 box(es), last %4")
                            .arg(expected.prompt, expected.title)
                            .arg(shown)
                            .arg(lastBox));
        if (QApplication::focusWidget() != expected.focus ||
            expected.focus->selectedText() != expected.focus->text())
            return fail(QStringLiteral("a failure of s left the focus on %1, not %2 selected")
                            .arg(w.focusName(), expected.focus->objectName()));
        m_sumFailures++;
    } else {
        if (shown != 0)
            return fail(QStringLiteral("a successful ОК showed %1 box(es), last %2")
                            .arg(shown)
                            .arg(lastBox));
        if (w.mode() != Mode::Start)
            return fail(QStringLiteral("a successful ОК did not return to StartMode"));
        if (graph) {
            if (w.labels().Label11->text() != expected.result || !w.labels().Label12->isVisible())
                return fail(QStringLiteral("Label11 \"%1\", expected \"%2\"")
                                .arg(w.labels().Label11->text(), expected.result));
            m_largest = expected.result;
            m_graphs++;
        } else {
            if (textBoxes().Text8->text() != expected.result)
                return fail(QStringLiteral("Text8 \"%1\", expected \"%2\"")
                                .arg(textBoxes().Text8->text(), expected.result));
            if (w.labels().Label8->text() != QStringLiteral("Наращенная сумма"))
                return fail(QStringLiteral("Label8 \"%1\" after a calculation")
                                .arg(w.labels().Label8->text()));
            m_calculations++;
        }
        return true;
    }
    // A refused ОК keeps the mode and the earlier result.
    if (w.mode() != own)
        return fail(QStringLiteral("a refused ОК left its mode"));
    if (textBoxes().Text8->text() != text8Before)
        return fail(QStringLiteral("a refused ОК changed Text8"));
    return true;
}

bool TestRandomSession::checkInvariants(QWidget *pressed)
{
    WindowFixture &w = *m_window;
    if (pressed == buttons().Command5) {
        if (w.services.ends != 1)
            return fail(QStringLiteral("ВЫХОД ended the program %1 times").arg(w.services.ends));
        return true;
    }
    if (w.services.ends != 0)
        return fail(QStringLiteral("the program ended without ВЫХОД"));
    if (w.mode() == Mode::Broken)
        return fail(QStringLiteral("the enabled flags form no mode"));
    for (QLineEdit *field : {textBoxes().Text1, textBoxes().Text2, textBoxes().Text3,
                             textBoxes().Text4, textBoxes().Text5, textBoxes().Text6,
                             textBoxes().Text7, textBoxes().Text9, textBoxes().Text10}) {
        if (!onlyDigitsAndPoints(field->text()))
            return fail(
                QStringLiteral("%1 holds \"%2\"").arg(field->objectName(), field->text().left(40)));
    }
    // A graph's own "ОК" may replace it; checkOk judges that.
    if (m_largest && pressed != buttons().Command4 &&
        (w.labels().Label11->text() != *m_largest || !w.labels().Label12->isVisible()))
        return fail(QStringLiteral("Label11 \"%1\" lost the largest sum \"%2\"")
                        .arg(w.labels().Label11->text(), *m_largest));
    if (!w.form->isVisible())
        return fail(QStringLiteral("the window closed"));
    return true;
}

void TestRandomSession::session()
{
    bool ok = false;
    long events = qEnvironmentVariable("ACCRUAL_SESSION_EVENTS").toLong(&ok);
    if (!ok || events <= 0)
        events = DefaultEvents;
    qInfo("seed %llu, %ld events (ACCRUAL_SESSION_SEED, ACCRUAL_SESSION_EVENTS)",
          static_cast<unsigned long long>(m_seed), events);

    m_window = std::make_unique<WindowFixture>();
    for (m_event = 0; m_event < events; ++m_event) {
        const Mode before = m_window->mode();
        // Worked out before the event: pressing ОК changes none of the fields it reads.
        const Outcome calculation = calculationOutcome();
        const Outcome graph = graphOutcome();
        const qsizetype boxes = m_window->services.boxes.size();
        const QString text8 = textBoxes().Text8->text();

        QWidget *pressed = runEvent();

        if (!checkInvariants(pressed))
            QFAIL(qPrintable(m_failure));
        if (pressed == buttons().Command5) {
            m_window = std::make_unique<WindowFixture>();
            m_largest.reset();
            m_pendingOk = nullptr;
            ++m_windows;
            continue;
        }
        if (pressed == buttons().Command3 || pressed == buttons().Command4) {
            if (!checkOk(pressed, before, pressed == buttons().Command3 ? calculation : graph,
                         boxes, text8))
                QFAIL(qPrintable(m_failure));
        } else if (m_window->services.boxes.size() != boxes) {
            fail(QStringLiteral("a box without an ОК: %1")
                     .arg(m_window->services.boxes.last().prompt));
            QFAIL(qPrintable(m_failure));
        }
        if (m_event % 64 == 0)
            QCoreApplication::processEvents(); // paints what the events drew
    }
    qInfo("%ld calculations and %ld graphs drawn, %ld warnings, %ld failures of s, %ld windows",
          m_calculations, m_graphs, m_warnings, m_sumFailures, m_windows);
    // A session that never reached a result would prove little.
    if (events >= DefaultEvents)
        QVERIFY(m_calculations > 0 && m_graphs > 0 && m_warnings > 0 && m_sumFailures > 0);
}

QTEST_MAIN(TestRandomSession)
#include "test_random_session.moc"
