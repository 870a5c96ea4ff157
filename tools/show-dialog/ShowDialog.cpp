// zr5ka-show-dialog: opens one dialog of the utility on its own, to look at it or to take a
// screenshot of it (with its caption drawn above it, as a window manager would).
//   zr5ka-show-dialog NAME [--screenshot FILE.png]
// zr5ka-show-dialog --list names the dialogs.
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShowDialogRegistry.h"
#include "windows/kit/ResImages.h"
#include "windows/kit/UiFont.h"

std::vector<ShownDialog>& ShownDialogs() {
    static std::vector<ShownDialog> dialogs;
    return dialogs;
}

namespace {

// The dialog's own pixels under a plain caption bar holding its title.
QImage WithCaption(QWidget& w) {
    const QPixmap body = w.grab();
    const QFont font = QApplication::font();
    const QFontMetrics fm(font);
    const int bar = fm.height() + 10;
    const int width = std::max(body.width(), fm.horizontalAdvance(w.windowTitle()) + 40);
    QImage image(width, bar + body.height(), QImage::Format_RGB32);
    image.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter p(&image);
    p.fillRect(0, 0, width, bar, QColor(0x2b, 0x57, 0x97));
    p.drawPixmap(6, (bar - 16) / 2, ResIcon(IDR_MAINFRAME).pixmap(16, 16));
    p.setPen(Qt::white);
    p.setFont(font);
    p.drawText(QRect(28, 0, width - 28, bar), Qt::AlignVCenter | Qt::AlignLeft, w.windowTitle());
    p.drawPixmap(0, bar, body);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(0, 0, width - 1, bar + body.height() - 1);
    return image;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: zr5ka-show-dialog NAME [--screenshot FILE.png] [OPTIONS]\n"
                 "       zr5ka-show-dialog --list\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ApplyJapaneseFont();
    QApplication::setWindowIcon(ResIcon(IDR_MAINFRAME));
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const ShownDialog& d : ShownDialogs()) std::printf("%s  %s\n", d.name, d.what);
        return 0;
    }
    if (argc < 2) return Usage();
    const std::string name = argv[1];
    std::string screenshot;
    std::vector<std::string> options;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            screenshot = argv[++i];
        else
            options.push_back(argv[i]);
    }
    for (const ShownDialog& d : ShownDialogs()) {
        if (name != d.name) continue;
        ShowContext ctx;
        ctx.options = options;
        std::unique_ptr<QDialog> dialog = d.create(ctx);
        if (!dialog) return 1;
        if (screenshot.empty()) {
            const int result = d.run ? d.run(ctx, *dialog) : dialog->exec();
            std::printf("result=%d\n", result);
            return 0;
        }
        dialog->show();
        int rc = 1;
        // Give the layout and the fonts one turn of the event loop before the picture.
        QTimer::singleShot(300, [&] {
            rc = WithCaption(*dialog).save(QString::fromStdString(screenshot), "PNG") ? 0 : 1;
            if (rc) std::fprintf(stderr, "cannot write %s\n", screenshot.c_str());
            dialog->hide();
            app.quit();
        });
        app.exec();
        return rc;
    }
    std::fprintf(stderr, "no dialog named %s (see --list)\n", name.c_str());
    return 2;
}
