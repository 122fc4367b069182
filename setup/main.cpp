// UMASetup: finds the programs ORB hands attached files to and stores their locations.
#include <QApplication>

#include <cstdlib>

#include "setup/frmlocations.h"
#include "setup/interpreter.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("UMASetup");
    // The interpreter inherits the root as an absolute path: it starts in another directory.
    const std::string root = setup::RootDirectory();
    ::setenv(setup::kRootVariable, root.c_str(), 1);
    setup::frmLocations frm(QCoreApplication::applicationDirPath().toStdString(), root);
    frm.Load();
    return QApplication::exec();
}
