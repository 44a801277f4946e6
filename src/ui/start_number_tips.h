// Tooltips with the start number on the lines of a pick list, so that two
// namesakes can be told apart by pointing at them.
#pragma once

#include <string>
#include <vector>

class QListWidget;

namespace selvano::ui {

// Line i of the list gets tips[i] (code page 1250); lines beyond the tips keep none.
void showStartNumberTips(QListWidget& list, const std::vector<std::string>& tips);

}  // namespace selvano::ui
