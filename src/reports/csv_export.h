// A report table as a spreadsheet file: the column headings, then one record
// per row (RFC 4180, UTF-8, reports/csv_format.h).
#pragma once

#include <string>

#include "reports/report_model.h"

namespace selvano {

std::string csv_text(const ReportTable& table);

}  // namespace selvano
