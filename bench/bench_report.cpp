// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The report as «Сохранить отчёт (PDF)…» writes it (chart from the curve's pass, table, PDF
// through QSaveFile) for 10^3, 10^5 and 10^7 vertices over 100 periods, and for 10^7 vertices
// over 32 767 periods, whose table fills well over a hundred pages; beside it the chart's
// polyline alone, and the longest report's yardstick, a bare writer of its rows. peak_kB is the
// peak resident set of the process during the benchmark, base_kB the resident set before it.

#include "app/graph/command.h"
#include "app/report/chart.h"
#include "app/report/report.h"
#include "app/report/report_content.h"
#include "app/values_table.h"
#include "platform/canvas.h"
#include "tests/support/picture_size.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

// Linux resets the peak resident set when 5 is written to clear_refs.
void resetPeakMemory()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write("5");
    }
}

double statusKiB(const char *field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(int(qstrlen(field))).trimmed().split(' ').front().toDouble();
        }
    }
    return 0;
}

app::Report reportFor(std::int16_t periods, std::int64_t vertices)
{
    // The numbers the window's graph command gives the report.
    platform::Canvas canvas(support::Picture1InnerSize, 1.0);
    const app::GraphResult graph = app::RunGraph(
        canvas,
        {.loanSum = 100.0f, .taxRate = 0.2f, .periods = float(periods), .accrualRate = 0.05f},
        double(periods) / (double(vertices) - 0.5));
    if (!graph.drawn()) {
        qFatal("graph failed");
    }
    app::Report report;
    report.setup = graph.setup;
    report.typed = {.loanSum = QStringLiteral("100"),
                    .taxRate = QStringLiteral("0.2"),
                    .periods = QString::number(periods),
                    .accrualRate = QStringLiteral("0.05"),
                    .step = QString::number(report.setup.step)};
    report.locale = QLocale(QLocale::Russian, QLocale::Russia);
    report.values = app::ComputeValuesTable(report.setup.terms);
    report.curveColour = Qt::black;
    report.date = QDateTime::fromSecsSinceEpoch(1798200000, QTimeZone::utc());
    return report;
}

void saveReport(benchmark::State &state, std::int16_t periods)
{
    const app::Report report = reportFor(periods, state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("отчёт.pdf"));
    const double base = statusKiB("VmRSS:");
    resetPeakMemory();
    for (auto _ : state) {
        if (!app::SaveReportPdf(path, report).isEmpty()) {
            state.SkipWithError("the report was not written");
            return;
        }
    }
    state.counters["vertices"] = double(state.range(0));
    state.counters["peak_kB"] = statusKiB("VmHWM:");
    state.counters["base_kB"] = base;
    state.counters["file_kB"] = double(QFile(path).size()) / 1024;
}

void BM_ReportPdf(benchmark::State &state)
{
    saveReport(state, 100);
}

void BM_ReportPdfLongestTable(benchmark::State &state)
{
    saveReport(state, 32767);
}

// The yardstick of the longest report: a bare QPdfWriter writing the same rows (texts made
// beforehand) on the same pages in the same font, three groups of the two columns a page under
// their headers, each cell right-aligned by its advance; nothing else on the page.
void BM_BarePdfLongestTable(benchmark::State &state)
{
    const app::Report report = reportFor(32767, state.range(0));
    const app::TableCells table = app::ContentOf(report).table;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.pdf"));
    int pages = 0;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the file was not written");
            return;
        }
        QPdfWriter writer(&file);
        writer.setPageLayout(app::ReportPageLayout(report.locale));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(9);
        QFont bold = font;
        bold.setBold(true);
        const QFontMetricsF metrics(font, &writer);
        const QFontMetricsF boldMetrics(bold, &writer);
        const double groupWidth = writer.width() / 3.0;
        const auto rowsPerGroup =
            int((writer.height() - 2 * metrics.lineSpacing()) / metrics.lineSpacing());
        pages = 0;
        for (std::size_t row = 0; row < table.rows.size(); ++pages) {
            if (pages > 0) {
                writer.newPage();
            }
            for (int group = 0; group < 3 && row < table.rows.size(); ++group) {
                const double periodRight = group * groupWidth + groupWidth * 0.3;
                const double sumRight = group * groupWidth + groupWidth * 0.9;
                double baseline = boldMetrics.ascent();
                painter.setFont(bold);
                for (int column = 0; column < 2; ++column) {
                    const QString &text = table.header[std::size_t(column)];
                    painter.drawText(QPointF((column == 0 ? periodRight : sumRight) -
                                                 boldMetrics.horizontalAdvance(text),
                                             baseline),
                                     text);
                }
                painter.setFont(font);
                baseline += 2 * metrics.lineSpacing();
                for (int line = 0; line < rowsPerGroup && row < table.rows.size();
                     ++line, ++row, baseline += metrics.lineSpacing()) {
                    const std::array<QString, 2> &cells = table.rows[row];
                    painter.drawText(
                        QPointF(periodRight - metrics.horizontalAdvance(cells[0]), baseline),
                        cells[0]);
                    painter.drawText(
                        QPointF(sumRight - metrics.horizontalAdvance(cells[1]), baseline),
                        cells[1]);
                }
            }
        }
    }
    state.counters["rows"] = double(table.rows.size());
    state.counters["pages"] = pages;
    state.counters["file_kB"] = double(QFile(path).size()) / 1024;
}

// The curve's pass and the merging into device points on a chart the size of the report's
// (170 mm by 95 mm at 1200 dpi).
void BM_ReportCurveOnly(benchmark::State &state)
{
    const app::Report report = reportFor(100, state.range(0));
    const app::ChartScale scale = app::ChartScaleOf(report.setup, QRectF(0, 0, 8031, 4488));
    std::size_t points = 0;
    for (auto _ : state) {
        const app::CurveLines curve = app::CurvePolylines(report.setup, scale);
        points = curve.polylines.empty() ? 0 : std::size_t(curve.polylines.front().size());
        benchmark::DoNotOptimize(points);
    }
    state.counters["vertices"] = double(state.range(0));
    state.counters["points"] = double(points);
}

} // namespace

BENCHMARK(BM_ReportPdf)->Arg(1000)->Arg(100000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPdfLongestTable)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePdfLongestTable)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportCurveOnly)->Arg(1000)->Arg(100000)->Arg(10000000)->Unit(benchmark::kMillisecond);
