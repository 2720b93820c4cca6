// Granulix: a falling-sand toy in one window.
#include "ui/wd_hlavni_okno.h"

#include <QApplication>
#include <QIcon>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Granulix"));
    QApplication::setApplicationDisplayName(QStringLiteral("Granulix"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/granulix.svg")));

    // The one World of the run, all zero before the window exists.
    auto world = std::make_unique<granulix::World>();
    granulix::ui::Twd_main wd_main(*world);
    wd_main.show();
    return QApplication::exec();
}
