// SPDX-License-Identifier: GPL-3.0-or-later
// What Qt alone takes for a window of the viewer's kinds of widgets, holding no database: a
// menu bar, a tool bar, a tab strip over a tree of N rows in five unfolded classes (the rows
// made up as they are shown), a keyword box and list, a page of text with a bold heading, a
// status bar and a slider. The viewer's memory above it is what ORB itself adds.
#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QStringListModel>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

constexpr int kClasses = 5;

// Classes at the top, their rows below; a row's internal id is its class plus one.
class Tree final : public QAbstractItemModel {
  public:
    explicit Tree(int rows) : perClass_(rows / kClasses) {}
    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : 0);
    }
    QModelIndex parent(const QModelIndex& i) const override {
        return i.internalId() ? createIndex(int(i.internalId() - 1), 0, quintptr(0))
                              : QModelIndex();
    }
    int rowCount(const QModelIndex& p) const override {
        if (!p.isValid()) return kClasses;
        return p.internalId() ? 0 : perClass_;
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return i.internalId() ? QStringLiteral("Topic title %1").arg(i.row() + 1)
                              : QStringLiteral("Class %1").arg(i.row() + 1);
    }

  private:
    int perClass_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 5000;
    QMainWindow window;
    window.setWindowTitle("widgets");
    window.resize(578, 410); // as the trivial window
    for (const char* name : {"&File", "&Edit", "&View", "&Go", "&Bookmarks", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(name));
        for (int i = 1; i <= 10; ++i)
            menu->addAction(QStringLiteral("Command %1").arg(i));
    }
    QToolBar* tools = window.addToolBar(QStringLiteral("Tools"));
    for (int i = 1; i <= 7; ++i)
        tools->addAction(QStringLiteral("B%1").arg(i));

    auto* tabs = new QTabWidget;
    auto* tree = new QTreeView;
    auto* model = new Tree(rows);
    tree->setModel(model);
    tree->setHeaderHidden(true);
    for (int c = 0; c < kClasses; ++c)
        tree->expand(model->index(c, 0, {}));
    tabs->addTab(tree, QStringLiteral("Contents"));
    auto* keywords = new QWidget;
    auto* column = new QVBoxLayout(keywords);
    column->addWidget(new QLineEdit);
    auto* list = new QListView;
    list->setModel(new QStringListModel({QStringLiteral("alpha"), QStringLiteral("beta")}));
    column->addWidget(list);
    tabs->addTab(keywords, QStringLiteral("Keywords"));

    auto* split = new QSplitter;
    split->addWidget(tabs);
    auto* page = new QLabel(QStringLiteral(
        "<h2>Welcome</h2><p>A start page of a few lines, with a <b>bold</b> word.</p>"));
    page->setWordWrap(true);
    split->addWidget(page);
    window.setCentralWidget(split);
    window.statusBar()->showMessage(QStringLiteral("/Getting started/Welcome"));
    window.statusBar()->addPermanentWidget(new QSlider(Qt::Horizontal));
    window.show();
    return QApplication::exec();
}
