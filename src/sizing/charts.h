#pragma once
// The selection charts of a calculation's inputs on values: the request the
// charts are calculated from, and their paragraphs in a report. The window's
// charts (src/sizes/sizecharts.h) and a project's report share them.

#include "charts/chart.h"
#include "form/state.h"
#include "form/verdicts.h"
#include "report/document.h"
#include "sizing/table.h"

#include <array>
#include <optional>
#include <vector>

namespace vindral::sizes {

// The position of the shown option of that caption; 0 for a hidden frame,
// -1 when the frame is shown and no option has the caption.
template <size_t N>
int positionOf(const std::array<engine::Option, N>& options, bool frame, const QString& caption)
{
    if (!frame || caption.isEmpty())
        return 0;
    for (size_t k = 0; k < N; ++k)
        if (options[k].shown && options[k].caption == caption)
            return int(k) + 1;
    return -1;
}

// The charts' request: each size the table lists (its count's own inputs
// where it has one), the options as the inputs name them, the norm's limits
// in force, the flow range given or around the flow of the inputs.
charts::Request chartRequest(const Catalog& cat, const Table& listed, const Inputs& in,
                             const engine::Inputs& e, bool airMode,
                             const verdicts::Evaluation& norm, const Limits& limits,
                             const std::optional<charts::FlowRange>& range);

// The report's heading of the charts and the sheet of them (or why there is none).
std::vector<ReportParagraph> chartParagraphs(const charts::Chart& c);

// The charts of a calculation's inputs as a report shows them: every size
// of its model around its flow, the norm's limits of `norms`.
std::vector<ReportParagraph> reportParagraphs(const Catalog& cat, const Inputs& in,
                                              const NormCheckState& norms);

} // namespace vindral::sizes
