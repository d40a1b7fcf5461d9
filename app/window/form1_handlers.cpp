// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's handlers: the load, the five commands, the two entry-field events and the
// modes they move between; what the user is told goes through platform::FormServices.

#include "app/window/form1.h"

#include "app/captions.h"
#include "app/graph/command.h"
#include "app/result_text.h"
#include "app/window/graph_reader.h"
#include "core/sampling.h"
#include "core/smallest_step.h"
#include "input/messages.h"
#include "input/numeric_field_filter.h"
#include "input/read_terms.h"
#include "platform/controls.h"
#include "platform/form_services.h"
#include "platform/picture_box.h"

#include <variant>
#include <vector>

namespace app {

namespace {

const QString ParameterErrorTitle = input::ParameterErrorTitle();

} // namespace

// The step is named in a form the user can type into the step field as it is.
QString TinyStepPrompt(std::int16_t periods)
{
    return Form1::tr("Слишком малый шаг. Наименьший шаг для %1: %2")
        .arg(input::PeriodsGenitive(periods),
             QString::fromStdString(core::SmallestStepText(periods)));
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
    labels().Label8->setText(AccruedSumCaption());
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
        warnParameter(m_graph.field(ParameterRole::Step), TinyStepPrompt(p->periods()));
        return;
    }
    picture()->hideReadout();
    picture()->showDrawing();
    if (graph.failure != core::SumFailure::None) {
        showSumFailure(m_graph, graph.failure);
        return;
    }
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
                             tr("Наращенная сумма от 0 до %1, наибольшая %2")
                                 .arg(input::PeriodsGenitive(setup.periods()), largest));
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
