// The floor: the least a Qt 6 Widgets program does to show a picture, a frameless window
// painting a bitmap at its own size. Usage: tazel-floor PICTURE
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

class PictureWindow : public QWidget {
 public:
  explicit PictureWindow(QImage image) : QWidget(nullptr, Qt::FramelessWindowHint), image_(image) {
    resize(image_.size());
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image_); }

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
