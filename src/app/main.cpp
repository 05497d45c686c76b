#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label("Moonrig");
    label.resize(400, 200);
    label.show();
    return app.exec();
}
