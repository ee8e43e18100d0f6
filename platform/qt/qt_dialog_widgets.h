// Widgets and window settings for the forms that are dialogs: frames with their caption on the
// top edge, the order of the Tab key, and the title bar's close function.
#pragma once

#include <QGroupBox>
#include <QWidget>
#include <utility>
#include <vector>

namespace tz::qt {

// A frame as the forms runtime draws it: an etched rectangle whose top edge runs through the
// middle of the caption. The controls inside are placed from the frame's own top left corner,
// as in the model, so nothing is laid out here.
class FrameWidget : public QGroupBox {
 public:
  FrameWidget(const QString& caption, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Chains the widgets for the Tab key in the order of their tab indexes (equal indexes keep
// their order in the list).
void SetTabOrder(std::vector<std::pair<int, QWidget*>> widgets);

// Takes the close function out of the window manager's hints of a shown or hidden top-level
// window, in place: the X window keeps its id.
void RemoveCloseFunction(QWidget& window);

}  // namespace tz::qt
