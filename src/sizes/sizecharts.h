#pragma once
// The selection charts of the window as it stands: the sizes of the size
// table, the window's inputs read once as the engine's values, the table's
// limits and, while the norm check is on, the norm's.

#include "charts/chart.h"
#include "report/document.h"
#include "sizes/sizes.h"

#include <vector>

namespace vindral::sizes {

// The window's inputs as the engine takes them, every number as typed.
engine::Inputs engineInputs(const Window& w);

// What the charts of the window are made of: the table's sizes (`request`),
// the flow range (nothing: half to twice the window's flow). The refusal
// says why no chart can be made.
charts::Request chartRequest(const Window& w, const Request& request, const Limits& limits,
                             const std::optional<charts::FlowRange>& range,
                             std::optional<QString>* refusal);

// The charts of the window.
charts::Chart chart(const Window& w, const Request& request, const Limits& limits = {},
                    const std::optional<charts::FlowRange>& range = {});

// What a report shows of the charts: a heading and the picture of every
// quantity (one a row, to fit the page); a line saying why when there is no
// chart.
std::vector<ReportParagraph> reportParagraphs(const Window& w);

} // namespace vindral::sizes
