// SPDX-License-Identifier: GPL-3.0-or-later
// The peer of the viewer's start: the least a Qt program does to show a main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("trivial");
    window.resize(578, 410); // the viewer's designed outer size, 8670 x 6870 twips
    window.show();
    return QApplication::exec();
}
