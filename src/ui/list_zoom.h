// The size of the lists' text: Ctrl + plus and Ctrl + minus enlarge and
// shrink every fixed-pitch list of the program a point at a time, Ctrl + 0
// gives the default back. The size is kept in the data folder, so a large
// screen stays readable from the director's chair run after run.
#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace selvano::ui {

struct Services;

class ListZoom final : public QObject {
    Q_OBJECT
  public:
    // Reads the kept size; a file that cannot be read is named in a message
    // and the default is used.
    explicit ListZoom(Services& services, QObject* parent = nullptr);

    int points() const { return points_; }

    // Sets every fixed-pitch list to `points` (held to the range) and keeps it.
    void setPoints(int points);

    // The size of one list, as every list of the program has it.
    void applyTo(QWidget* list) const;

  protected:
    // Watches the whole program: a list gets the size when it is shown (lists
    // of dialogs made later included), and the keys work in every window.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // +1, -1 or 0 (the default) for a zoom key, nothing for any other key.
    static bool zoomStep(const QKeyEvent& key, int& step);

    Services& services_;
    int points_;
};

// Marks a list as one of the fixed-pitch lists the zoom keys size.
void markFixedPitch(QWidget* list);

}  // namespace selvano::ui
