/*
 * Joins the headings record and one record per row, each converted from code page 1250 to UTF-8.
 */
#include "reports/csv_export.h"

#include "reports/csv_format.h"

namespace selvano {

std::string csv_text(const ReportTable& table) {
    std::string text = csv_record_from_cp1250(table.headings);
    for (const auto& row : table.rows)
        text += csv_record_from_cp1250(row);
    return text;
}

}  // namespace selvano
