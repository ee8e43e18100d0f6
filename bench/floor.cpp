// The floor: the least a Qt 6 Widgets program does to show a picture, a frameless window that
// loads it through QImage at its full size and paints it, shrunk to fit the screen when it is
// larger (as feh --scale-down and Tazel fit it). Usage: tazel-floor PICTURE
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

class PictureWindow : public QWidget {
 public:
  explicit PictureWindow(QImage image) : QWidget(nullptr, Qt::FramelessWindowHint), image_(image) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    resize(image_.size().boundedTo(screen) == image_.size()
               ? image_.size()
               : image_.size().scaled(screen, Qt::KeepAspectRatio));
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(rect(), image_); }

 private:
  QImage image_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  PictureWindow window{QImage(QString::fromLocal8Bit(argv[1]))};
  window.show();
  return QApplication::exec();
}
